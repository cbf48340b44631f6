#pragma once

#include "core/socket/reverb_channel_subscription.h"
#include "core/socket/reverb_stream_subscription.h"
#include "core/types/page_meta.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/pinned_messages_check_result.h"
#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MessageRepository;
class ReverbService;
struct PinnedMessagesPage;

struct PinnedMessagesState {
    QList<ChatMessage> messages; // server order; a new pin goes first
    PageMeta meta;
    qint64 total = 0;
    bool isLoading = true;
    bool isLoadingMore = false;
    std::optional<QString> error;
    std::optional<QString> loadMoreError;

    bool canLoadMore() const {
        return meta.hasNextPage() && !isLoading && !isLoadingMore && !loadMoreError;
    }
    friend bool operator==(const PinnedMessagesState&, const PinnedMessagesState&) = default;
};

// One conversation's pinned messages: painted from the cache, checked with the server (a
// socket whisper, the HTTP check after 5 s of silence), paged 30 at a time, following the
// conversation channel's pin, edit and delete events. Every step that waited stops when
// the notifier is gone; load, sync and paging also stop when a newer one started.
class PinnedMessagesNotifier : public Notifier<PinnedMessagesState> {
public:
    static constexpr char logName[] = "PinnedMessagesNotifier";
    static constexpr int perPage = 30;
    static constexpr std::int64_t checkReplyWaitMs = 5000;

    explicit PinnedMessagesNotifier(QString slug) : slug_(std::move(slug)) {}
    ~PinnedMessagesNotifier() override;

    QCoro::Task<void> load(std::optional<QString> cursorOnSuccess = std::nullopt);
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    QCoro::Task<bool> pin(ChatMessage message);
    QCoro::Task<bool> unpin(QString messageId);
    QCoro::Task<void> applySocketCheckResult(PinnedMessagesCheckResult result);

protected:
    PinnedMessagesState build(Ref& ref) override;

private:
    void release();
    QCoro::Task<void> start();
    QCoro::Task<std::optional<PinnedMessagesPage>> paintFromCache();
    QCoro::Task<void> requestCheck(std::optional<QString> cursor);
    QCoro::Task<void> httpCheck(std::optional<QString> cursor);
    QCoro::Task<void> applyCheck(PinnedMessagesCheckResult result, std::optional<QString> cursor);
    QCoro::Task<void> syncPage(std::optional<QString> newCursor, std::optional<QString> oldCursor);
    static PageMeta cachedMeta(qint64 total);
    void saveCursor(const std::optional<QString>& cursor);
    bool isLoaded(const QString& id) const;
    void removeLoaded(const QString& id);
    void subscribeToChannel();
    void onPinChanged();
    QCoro::Task<void> onMessageModified(QJsonValue payload);
    void onMessageDeleted(const QJsonValue& payload);
    void cancelFallback();
    void update(const std::function<void(PinnedMessagesState&)>& change);

    QString slug_;
    std::shared_ptr<MessageRepository> repository_;
    std::shared_ptr<ReverbService> socket_;
    std::optional<QString> userId_;
    std::function<void(const QString& messageId, bool isPinned)> onOwnPinChange_;
    TimeSource* time_ = nullptr;
    TimeSource::TimerId fallback_ = 0;
    ReverbChannelSubscription channel_;
    std::optional<ReverbStreamSubscription> reconnects_;
    int loadGeneration_ = 0;
    int removedSinceLoad_ = 0;
    LifetimeGuard guard_;
};

// Auto-disposed, one per conversation slug.
extern const NotifierProviderFamily<PinnedMessagesNotifier, QString> pinnedMessagesProvider;

#pragma once

#include "features/collection/domain/entities/collection_with_chats.h"
#include "features/conversation/domain/entities/conversation_check_result.h"
#include "features/conversation/domain/entities/conversation_cursor.h"
#include "features/conversation/presentation/offered/conversation_badge_owner.h"
#include "framework/async/time_source.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>

class CollectionRepository;
class ConversationRepository;
class LifetimeToken;

// One opened collection: painted from the caches (its row in the collection cache, its
// conversations under "collection:<id>" in the conversation cache), then caught up by its
// own check-then-sync: the whisper, the HTTP check after 5 s without an answer, delta pages
// written through to the conversation cache. A password-protected collection is always
// loaded from the server and never cached nor marked read there.
class CollectionDetailNotifier : public AsyncNotifier<CollectionWithChats>,
                                 public ConversationBadgeOwner {
public:
    static constexpr char logName[] = "CollectionDetail";
    static constexpr int cachedLimit = 1000;
    static constexpr int maxDrainPages = 20;
    static constexpr std::int64_t fallbackMs = 5000;

    explicit CollectionDetailNotifier(QString collectionId);
    ~CollectionDetailNotifier() override;

    QCoro::Task<void> requestCheck(std::uint64_t generation);
    QCoro::Task<void> applySocketCheckResult(ConversationCheckResult result);
    // Loading with the previous value kept; the collection from the server.
    QCoro::Task<void> refresh();
    void removeConversationLocal(const QString& conversationId);
    void replaceCollection(const Collection& collection);

    void markConversationReadBySlug(const QString& slug) override;
    void setConversationUnreadBySlug(const QString& slug, int count) override;

    const QString& collectionId() const { return collectionId_; }
    QString listType() const;
    bool isAwaitingReply() const;

protected:
    QCoro::Task<CollectionWithChats> build(Ref& ref) override;

private:
    bool isCurrent(const LifetimeToken& alive, std::uint64_t generation) const;
    static void throwIfGone(const LifetimeToken& alive);
    QCoro::Task<std::optional<Collection>> cachedMetadata();
    QCoro::Task<QList<ConversationModel>> readCachedConversations();
    QCoro::Task<CollectionWithChats> fetch();
    QCoro::Task<CollectionWithChats> coldLoad();
    // A cold load whose value becomes the state while the run is current.
    QCoro::Task<void> coldLoadInto(std::uint64_t generation);
    QCoro::Task<void> deltaRefresh(std::uint64_t generation);
    QCoro::Task<void> applySocketResult(ConversationCheckResult result, std::uint64_t generation);
    QCoro::Task<void> applyCheckResult(ConversationCheckResult result, ConversationCursor cursor,
                                       std::uint64_t generation);
    QCoro::Task<void> repaint(std::uint64_t generation);
    void armFallback();
    void cancelFallback();
    QString signedInUserId();

    QString collectionId_;
    QString companyId_;
    std::shared_ptr<CollectionRepository> repository_;
    std::shared_ptr<ConversationRepository> conversations_;
    TimeSource* time_ = nullptr;
    std::uint64_t generation_ = 0;
    TimeSource::TimerId fallbackTimer_ = 0;
    bool checkInFlight_ = false;
    std::unique_ptr<QObject> timerContext_;
};

// Auto-disposed when nothing watches it; keyed by the collection id.
extern const AsyncNotifierProviderFamily<CollectionDetailNotifier, QString>
    collectionDetailNotifierProvider;

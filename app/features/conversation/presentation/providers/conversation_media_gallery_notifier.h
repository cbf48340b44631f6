#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ChatMessage;
class GetMessagesUseCase;

// The images of one conversation for the viewer's pager, newest message first, with the
// tapped image located among them.
struct MediaGalleryState {
    QList<Attachment> images;
    bool isLoadingInitial = false;
    bool isLoadingMore = false;
    bool hasMore = true;
    std::optional<int> anchorIndex;
    // The anchor search has ended; the viewer may show the pager.
    bool anchorResolved = false;
    std::optional<QString> error;

    // An omitted field keeps its value, except error, which is cleared when omitted.
    MediaGalleryState
    copyWith(std::optional<QList<Attachment>> images = {},
             std::optional<bool> isLoadingInitial = {}, std::optional<bool> isLoadingMore = {},
             std::optional<bool> hasMore = {}, std::optional<int> anchorIndex = {},
             std::optional<bool> anchorResolved = {}, std::optional<QString> error = {}) const;

    friend bool operator==(const MediaGalleryState&, const MediaGalleryState&) = default;
};

// The last path segment of an address, the address itself when it has none, or empty.
QString attachmentUrlBasename(const QString& url);
// Same id when a's id is set; otherwise the same non-empty address basename.
bool isSameAttachment(const Attachment& a, const Attachment& b);

// Loads a conversation's image messages page by page from the message search and finds the
// tapped image among them. Every result is dropped when the notifier went away meanwhile.
class ConversationMediaGalleryNotifier : public Notifier<MediaGalleryState> {
public:
    static constexpr char logName[] = "MediaGallery";
    static constexpr int perPage = 30;
    // Page 1 and at most 19 more are searched for the tapped image.
    static constexpr int maxAnchorPages = 20;

    explicit ConversationMediaGalleryNotifier(QString slug) : slug_(std::move(slug)) {}

    // Runs once per notifier; completes when the anchor is resolved.
    QCoro::Task<void> open(Attachment tapped);
    // Refused while open or another loadMore runs, or when no older page exists.
    QCoro::Task<void> loadMore();

    const QString& slug() const { return slug_; }

protected:
    MediaGalleryState build(Ref& ref) override;

private:
    QCoro::Task<std::optional<QString>> fetchPage(int page);
    static QList<Attachment> extractImages(QList<ChatMessage> messages);
    static QList<Attachment> appendDedup(const QList<Attachment>& current,
                                         const QList<Attachment>& added);
    int indexOf(const Attachment& attachment) const;
    // Alive while this notifier and its current build last.
    static bool current(const LifetimeToken& alive, const LifetimeToken& thisBuild) {
        return alive && thisBuild;
    }

    QString slug_;
    std::shared_ptr<GetMessagesUseCase> getMessages_;
    int nextPage_ = 1;
    bool opened_ = false;
    // Renewed by each build, so a load begun before a rebuild leaves the new state alone.
    LifetimeGuard buildLife_;
};

// Auto-disposed, one per conversation slug; lives while a viewer of that conversation
// watches it.
extern const NotifierProviderFamily<ConversationMediaGalleryNotifier, QString>
    conversationMediaGalleryProvider;

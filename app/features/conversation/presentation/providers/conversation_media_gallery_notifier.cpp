/*
 * Collects the image attachments of one conversation page by page into a single list and works out
 * where the tapped image sits in it. open() fetches page 1, then further pages until the tapped
 * image turns up, the pages end or a limit is reached; loadMore() later extends the same list by
 * one page. Both go through fetchPage(), which merges into the state and moves nextPage_ on, but
 * returns an error text instead of storing it, so the caller decides what a failure means.
 * Lifetime tokens taken before a wait are checked after it, before any member is used.
 */
#include "features/conversation/presentation/providers/conversation_media_gallery_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/data/models/message_list_response.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/usecases/get_messages_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/utils/message_merge.h"
#include "utils/common/apply_change.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

MediaGalleryState MediaGalleryState::copyWith(
    std::optional<QList<Attachment>> images, std::optional<bool> isLoadingInitial,
    std::optional<bool> isLoadingMore, std::optional<bool> hasMore, std::optional<int> anchorIndex,
    std::optional<bool> anchorResolved, std::optional<QString> error) const {
    MediaGalleryState next = *this;
    applyChange(next.images, std::move(images));
    applyChange(next.isLoadingInitial, isLoadingInitial);
    applyChange(next.isLoadingMore, isLoadingMore);
    applyChange(next.hasMore, hasMore);
    applyChange(next.anchorIndex, anchorIndex);
    applyChange(next.anchorResolved, anchorResolved);
    next.error = std::move(error);
    return next;
}

// The query string is not part of the path, so "/media/a.jpg?sig=1" and "/media/a.jpg?sig=2" both
// give "a.jpg" and can be matched although the addresses differ.
QString attachmentUrlBasename(const QString& url) {
    if (url.isEmpty()) {
        return {};
    }
    const QUrl parsed(url);
    if (parsed.isValid()) {
        // Path segments as a URL parser gives them: none for "" and "/", and an empty last
        // one after a trailing slash.
        const QString path = parsed.path(QUrl::FullyDecoded);
        if (!path.isEmpty() && path != QLatin1String("/")) {
            // Without a slash lastIndexOf gives -1 and mid(0) returns the whole path; "/x/a.jpg"
            // gives "a.jpg" and "/x/" gives an empty string, which callers treat as no basename.
            return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        }
    }
    return url;
}

bool isSameAttachment(const Attachment& a, const Attachment& b) {
    if (!a.id.isEmpty() && a.id == b.id) {
        return true;
    }
    // Unequal ids do not end the comparison: two attachments with different ids but the same
    // basename still match. This is looser than galleryKeyOf, where an id, once set, is the whole
    // key.
    const QString basename = attachmentUrlBasename(a.fileUrl);
    return !basename.isEmpty() && basename == attachmentUrlBasename(b.fileUrl);
}

namespace {

// One gallery entry per key: the id, else the address basename, else name and size.
QString galleryKeyOf(const Attachment& attachment) {
    if (!attachment.id.isEmpty()) {
        // The prefixes keep the three kinds of key apart, so an id that happens to read like a
        // file name cannot hide another attachment.
        return QStringLiteral("id:") + attachment.id;
    }
    const QString basename = attachmentUrlBasename(attachment.fileUrl);
    if (!basename.isEmpty()) {
        return QStringLiteral("path:") + basename;
    }
    // Attachments without id and address merge when name and size agree; if those are missing too,
    // they all share the key "meta::" and only the first is kept.
    return QStringLiteral("meta:") + attachment.fileName.value_or(QString()) + QLatin1Char(':') +
           (attachment.size ? QString::number(*attachment.size) : QString());
}

} // namespace

MediaGalleryState ConversationMediaGalleryNotifier::build(Ref& ref) {
    buildLife_.renew();
    getMessages_ = ref.read(getMessagesUseCaseProvider);
    nextPage_ = 1;
    // Reset together with the page counter and the state, so open() can run again after a rebuild.
    opened_ = false;
    return MediaGalleryState{};
}

QList<Attachment> ConversationMediaGalleryNotifier::extractImages(QList<ChatMessage> messages) {
    // Passing b before a reverses the chronological order, and the stable sort leaves messages
    // that compare equal as they arrived. Only the given page is sorted; across pages the order is
    // that of fetching.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const ChatMessage& a, const ChatMessage& b) {
                         return compareMessagesChronologically(b, a) < 0;
                     });
    QList<Attachment> images;
    for (const ChatMessage& message : std::as_const(messages)) {
        if (message.isDeleted) {
            continue;
        }
        for (const Attachment& attachment : message.attachments) {
            if (attachment.type == AttachmentType::image && !attachment.isPurged) {
                images.append(attachment);
            }
        }
    }
    return images;
}

// Existing entries keep their positions, so an anchor index already handed out stays right while
// pages are added. With current [A, B] and added [B, C, C] the result is [A, B, C].
QList<Attachment> ConversationMediaGalleryNotifier::appendDedup(const QList<Attachment>& current,
                                                                const QList<Attachment>& added) {
    QSet<QString> seen;
    seen.reserve(current.size() + added.size());
    for (const Attachment& attachment : current) {
        seen.insert(galleryKeyOf(attachment));
    }
    QList<Attachment> merged = current;
    for (const Attachment& attachment : added) {
        const QString key = galleryKeyOf(attachment);
        if (!seen.contains(key)) {
            seen.insert(key);
            merged.append(attachment);
        }
    }
    return merged;
}

int ConversationMediaGalleryNotifier::indexOf(const Attachment& attachment) const {
    const QList<Attachment>& images = state().images;
    for (int i = 0; i < images.size(); ++i) {
        if (isSameAttachment(images[i], attachment)) {
            return i;
        }
    }
    return -1;
}

// An empty result means either success or a reply dropped because the notifier or its build is
// gone, so callers must check their own tokens before taking it as success.
QCoro::Task<std::optional<QString>> ConversationMediaGalleryNotifier::fetchPage(int page) {
    const LifetimeToken alive = guard();
    const LifetimeToken thisBuild = buildLife_.token();
    // The local copy keeps the use case alive through the wait, even if a rebuild replaces
    // getMessages_.
    const std::shared_ptr<GetMessagesUseCase> getMessages = getMessages_;
    QCoro::Task<Result<MessageListResponse>> fetching =
        getMessages->call(slug_, page, perPage, std::nullopt, QStringList{QStringLiteral("image")},
                          std::nullopt, std::nullopt, true);
    const Result<MessageListResponse> reply = co_await fetching;
    if (!alive || !current(alive, thisBuild)) {
        co_return std::nullopt;
    }
    // A failure leaves the images, hasMore and nextPage_ untouched, so a later attempt asks for
    // the same page.
    if (const Failure* failure = reply.failure()) {
        devLogAs<ConversationMediaGalleryNotifier>(
            QStringLiteral("Media gallery page %1 failed: %2")
                .arg(QString::number(page), failure->message));
        const QString message = failure->message;
        co_return message;
    }
    const MessageListResponse& data = reply.success()->data;
    QList<ChatMessage> messages;
    messages.reserve(data.messages.size());
    for (const ChatMessageModel& model : data.messages) {
        messages.append(model);
    }
    const QList<Attachment> pageImages = extractImages(std::move(messages));
    const QList<Attachment> merged = appendDedup(state().images, pageImages);
    nextPage_ = int(data.meta.currentPage) + 1;
    const bool hasMore = data.meta.hasNextPage();
    // Leaving out the error clears one from an earlier page. The loading flags stay as they are,
    // for open() or loadMore() to lower.
    setState(state().copyWith(merged, std::nullopt, std::nullopt, hasMore));
    devLogAs<ConversationMediaGalleryNotifier>(
        QStringLiteral("Media gallery page %1: +%2 images (total %3, hasMore=%4)")
            .arg(page)
            .arg(pageImages.size())
            .arg(merged.size())
            .arg(hasMore ? QStringLiteral("true") : QStringLiteral("false")));
    co_return std::nullopt;
}

QCoro::Task<void> ConversationMediaGalleryNotifier::open(Attachment tapped) {
    if (opened_) {
        co_return;
    }
    // Set before the first wait, so a second call made during the load returns at once.
    opened_ = true;
    const LifetimeToken alive = guard();
    const LifetimeToken thisBuild = buildLife_.token();
    setState(state().copyWith(std::nullopt, true));

    QCoro::Task<std::optional<QString>> first = fetchPage(1);
    const std::optional<QString> firstError = co_await first;
    if (!alive || !current(alive, thisBuild)) {
        co_return;
    }
    if (firstError) {
        // With no first page the gallery is just the tapped image at index 0; hasMore is set to
        // false, so loadMore() will refuse.
        setState(state().copyWith(QList<Attachment>{tapped}, false, std::nullopt, false, 0, true,
                                  firstError));
        co_return;
    }

    int pagesLoaded = 1;
    while (indexOf(tapped) < 0 && state().hasMore && pagesLoaded < maxAnchorPages) {
        QCoro::Task<std::optional<QString>> next = fetchPage(nextPage_);
        const std::optional<QString> nextError = co_await next;
        if (!alive || !current(alive, thisBuild)) {
            co_return;
        }
        ++pagesLoaded;
        // A failed later page only ends the search: the images loaded so far stay, the error is
        // not put in the state, and loadMore() can ask for that page again.
        if (nextError) {
            break;
        }
    }

    const int index = indexOf(tapped);
    devLogAs<ConversationMediaGalleryNotifier>(
        QStringLiteral("Anchor resolve: tapped(id=\"%1\", url=\"%2\") -> index %3 of %4")
            .arg(tapped.id, tapped.fileUrl, QString::number(index),
                 QString::number(state().images.size())));
    if (index < 0) {
        devLogAs<ConversationMediaGalleryNotifier>(
            QStringLiteral("Tapped image not found in media endpoint; anchoring on it directly"));
        // The tapped image goes in front, which moves the loaded images back by one and makes the
        // anchor 0. If a later page brings an attachment with the same key, appendDedup leaves it
        // out.
        QList<Attachment> images{tapped};
        images.append(state().images);
        setState(state().copyWith(std::move(images), false, std::nullopt, std::nullopt, 0, true));
    } else {
        setState(state().copyWith(std::nullopt, false, std::nullopt, std::nullopt, index, true));
    }
}

QCoro::Task<void> ConversationMediaGalleryNotifier::loadMore() {
    if (state().isLoadingMore || state().isLoadingInitial || !state().hasMore) {
        co_return;
    }
    const LifetimeToken alive = guard();
    const LifetimeToken thisBuild = buildLife_.token();
    // Raised before the wait so that an overlapping call is refused; two loads at once would ask
    // for the same nextPage_.
    setState(state().copyWith(std::nullopt, std::nullopt, true));
    QCoro::Task<std::optional<QString>> fetching = fetchPage(nextPage_);
    const std::optional<QString> error = co_await fetching;
    if (!alive || !current(alive, thisBuild)) {
        co_return;
    }
    setState(state().copyWith(std::nullopt, std::nullopt, false, std::nullopt, std::nullopt,
                              std::nullopt, error));
}

const NotifierProviderFamily<ConversationMediaGalleryNotifier, QString>
    conversationMediaGalleryProvider({.name = "conversationMediaGallery", .autoDispose = true});

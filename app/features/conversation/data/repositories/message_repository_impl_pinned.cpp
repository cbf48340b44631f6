/*
 * Pins, unpins, lists and syncs a conversation's pinned messages by joining the remote source
 * `remote_` with the local store `pinnedLocal_`. A server reply goes into the store first as it
 * came, and sender identities are filled in afterwards on the copy handed to the caller. Methods
 * that still need the repository after a suspension take a lifetime token before the first
 * `co_await` and test it before touching members again. Generation numbers read before a request
 * tie the later store write to the state the request started from. Pin, unpin and page fetch turn
 * exceptions into a `Failure`; the other coroutines let them reach the awaiter.
 */
#include "features/conversation/data/repositories/message_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"

#include <QJsonObject>

#include <exception>
#include <utility>

// Asks the server first and changes the store only on success, so a failed pin leaves the cached
// list as it was. The strings are taken by value because the coroutine frame must own them across
// its suspensions.
QCoro::Task<Result<ChatMessageModel>> MessageRepositoryImpl::pinMessage(QString messageId,
                                                                        QString slug) {
    // Declared outside the `try` so the exception outlives the handler: it is logged, translated
    // and also carried inside the returned `Failure`.
    std::exception_ptr thrown;
    try {
        devLog(QStringLiteral("MessageRepository: Pinning message ") + messageId +
               QStringLiteral(" in: ") + slug);
        // The token lives in the coroutine frame, not in the repository, so it can still be tested
        // after a resume when `this` may be gone. It has to be taken before the first `co_await`.
        const LifetimeToken alive = lifetime_.token();
        QCoro::Task<Result<ChatMessageModel>> call = remote_->pinMessage(messageId, slug);
        Result<ChatMessageModel> result = co_await call;
        if (const Failure* failure = result.failure()) {
            devLog(QStringLiteral("MessageRepository: Error pinning message - ") +
                   failure->message);
            co_return *failure;
        }
        if (!alive) {
            // Gone with its providers: the reply goes back as it came, the store untouched.
            co_return result;
        }
        // The row is stored before identities are filled in, so the store keeps what the server
        // sent and later reads hydrate it against the member directory of that moment.
        QCoro::Task<void> prepending = pinnedLocal_->prependMessage(result.success()->data, slug);
        co_await prepending;
        if (!alive) {
            // Gone with its providers: the reply goes back as it came, the store untouched.
            co_return result;
        }
        // `result` is moved from only here, after the last early return that still hands it back.
        // Moving it sooner would leave that return with an emptied reply.
        QCoro::Task<Result<ChatMessageModel>> hydrating = hydrateResult(std::move(result), slug);
        Result<ChatMessageModel> hydrated = co_await hydrating;
        co_return hydrated;
    } catch (...) {
        thrown = std::current_exception();
    }
    devLog(QStringLiteral("MessageRepository: Unexpected error - ") + exceptionText(thrown));
    co_return Failure{ExceptionHandler::handleException(thrown), thrown};
}

// Mirrors `pinMessage`: a failed request returns before the store is touched, so the message stays
// in the cached list.
QCoro::Task<Result<ChatMessageModel>> MessageRepositoryImpl::unpinMessage(QString messageId,
                                                                          QString slug) {
    std::exception_ptr thrown;
    try {
        devLog(QStringLiteral("MessageRepository: Unpinning message ") + messageId +
               QStringLiteral(" in: ") + slug);
        const LifetimeToken alive = lifetime_.token();
        QCoro::Task<Result<ChatMessageModel>> call = remote_->unpinMessage(messageId, slug);
        Result<ChatMessageModel> result = co_await call;
        if (const Failure* failure = result.failure()) {
            devLog(QStringLiteral("MessageRepository: Error unpinning message - ") +
                   failure->message);
            co_return *failure;
        }
        if (!alive) {
            // Gone with its providers: the reply goes back as it came, the store untouched.
            co_return result;
        }
        // Removal goes by the id the caller passed; the message in the reply serves only as the
        // return value.
        QCoro::Task<void> removing = pinnedLocal_->removeMessage(messageId, slug);
        co_await removing;
        if (!alive) {
            // Gone with its providers: the reply goes back as it came, the store untouched.
            co_return result;
        }
        QCoro::Task<Result<ChatMessageModel>> hydrating = hydrateResult(std::move(result), slug);
        Result<ChatMessageModel> hydrated = co_await hydrating;
        co_return hydrated;
    } catch (...) {
        thrown = std::current_exception();
    }
    devLog(QStringLiteral("MessageRepository: Unexpected error - ") + exceptionText(thrown));
    co_return Failure{ExceptionHandler::handleException(thrown), thrown};
}

// Fetches one page from the server and writes to the store only for page 1. A request for page 2,
// for example, returns hydrated rows and leaves the cached list alone.
QCoro::Task<Result<MessageListResponse>> MessageRepositoryImpl::getPinnedMessages(int page,
                                                                                  QString slug) {
    std::exception_ptr thrown;
    try {
        devLogAs<MessageRepositoryImpl>(QStringLiteral("Fetching pinned messages for: ") + slug +
                                        QStringLiteral(", page %1").arg(page));
        // Read before the request: a clearing meanwhile makes the page-1 write a no-op.
        const int generation = pinnedLocal_->generation();
        const LifetimeToken alive = lifetime_.token();
        QCoro::Task<Result<MessageListResponse>> call = remote_->getPinnedMessages(slug, page);
        Result<MessageListResponse> result = co_await call;
        if (const Failure* failure = result.failure()) {
            devLog(QStringLiteral("MessageRepository: Error fetching pinned messages - ") +
                   failure->message);
            co_return *failure;
        }
        if (!alive) {
            // Gone with its providers: the reply goes back as it came, the store untouched.
            co_return result;
        }
        // A copy to work on: the store gets these rows unhydrated, then the same copy is hydrated
        // and returned.
        MessageListResponse response = result.success()->data;
        if (page == 1) {
            QCoro::Task<void> saving =
                pinnedLocal_->savePage(generation, response.messages, slug, response.meta.total);
            co_await saving;
        }
        // Needed again because saving page 1 suspends; `memberDirectory` is a member call and must
        // not run once the repository is gone.
        if (!alive) {
            co_return Success<MessageListResponse>{std::move(response)};
        }
        QCoro::Task<MemberDirectory> reading = memberDirectory(slug);
        const MemberDirectory directory = co_await reading;
        response.messages = hydrateIdentities(directory, response.messages);
        response.lastSeen.reset();
        co_return Success<MessageListResponse>{std::move(response)};
    } catch (...) {
        thrown = std::current_exception();
    }
    devLog(QStringLiteral("MessageRepository: Unexpected error - ") + exceptionText(thrown));
    co_return Failure{ExceptionHandler::handleException(thrown), thrown};
}

// Fills identities into the page's messages and leaves its other fields alone. An absent page
// stays absent and costs no directory read.
QCoro::Task<std::optional<PinnedMessagesPage>>
MessageRepositoryImpl::hydratedPinnedPage(std::optional<PinnedMessagesPage> page, QString slug) {
    if (!page) {
        co_return std::nullopt;
    }
    QCoro::Task<MemberDirectory> reading = memberDirectory(slug);
    const MemberDirectory directory = co_await reading;
    page->messages = hydrateIdentities(directory, page->messages);
    co_return page;
}

// Reads the store only, with no request. `syncPinnedMessages` also uses it to build its final
// answer.
QCoro::Task<std::optional<PinnedMessagesPage>>
MessageRepositoryImpl::getCachedPinnedMessages(std::optional<QString> currentUserId, QString slug) {
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<std::optional<PinnedMessagesPage>> reading =
        pinnedLocal_->getPage(slug, currentUserId);
    std::optional<PinnedMessagesPage> page = co_await reading;
    // Hydration needs the live repository, so past this point the page can only go back with its
    // identities as stored.
    if (!alive) {
        co_return page;
    }
    QCoro::Task<std::optional<PinnedMessagesPage>> hydrating =
        hydratedPinnedPage(std::move(page), slug);
    std::optional<PinnedMessagesPage> hydrated = co_await hydrating;
    co_return hydrated;
}

// Takes no lifetime token, since nothing of the repository is used after the `co_await`.
QCoro::Task<std::optional<QString>> MessageRepositoryImpl::getPinnedMessagesCursor(QString slug) {
    QCoro::Task<std::optional<QString>> reading = pinnedLocal_->getCursor(slug);
    std::optional<QString> cursor = co_await reading;
    co_return cursor;
}

QCoro::Task<void> MessageRepositoryImpl::savePinnedMessagesCursor(QString cursor, QString slug) {
    QCoro::Task<void> saving = pinnedLocal_->saveCursor(cursor, slug);
    co_await saving;
}

// Changes the local list only; `unpinMessage` is the one that also tells the server.
QCoro::Task<void> MessageRepositoryImpl::removeCachedPinnedMessage(QString messageId,
                                                                   QString slug) {
    QCoro::Task<void> removing = pinnedLocal_->removeMessage(messageId, slug);
    co_await removing;
}

// Passes the server's answer on as an entity without reading or writing the store. An exception is
// not caught here and surfaces at the caller's `co_await`.
QCoro::Task<Result<PinnedMessagesCheckResult>>
MessageRepositoryImpl::checkPinnedMessages(std::optional<QString> since, QString slug) {
    QCoro::Task<Result<PinnedMessagesCheckResponseModel>> call =
        remote_->checkPinnedMessages(since, slug);
    const Result<PinnedMessagesCheckResponseModel> result = co_await call;
    if (const Failure* failure = result.failure()) {
        devLogAs<MessageRepositoryImpl>(QStringLiteral("pinned-list check failed for ") + slug +
                                        QStringLiteral(" - ") + failure->message);
        co_return *failure;
    }
    co_return Success<PinnedMessagesCheckResult>{result.success()->data.toEntity()};
}

// Success means the socket layer accepted the event, not that an answer has arrived. There is no
// `co_await` inside, so the body runs without suspending.
QCoro::Task<Result<bool>>
MessageRepositoryImpl::sendPinnedListCheck(std::optional<QString> since, QString slug,
                                           std::optional<QString> userId) {
    // An absent id and an empty one are treated alike, because the event is addressed by user id.
    if (!userId || userId->isEmpty()) {
        devLogAs<MessageRepositoryImpl>(QStringLiteral("pinned-check whisper skipped for ") + slug +
                                        QStringLiteral(" — no userId"));
        co_return Failure{QString::fromUtf8(pinnedCheckNoUser)};
    }
    // The `since` key is present in both cases: without a value it is sent as JSON null, giving
    // for slug "a" the object {"slug":"a","since":null}.
    const QJsonObject data{{QStringLiteral("slug"), slug},
                           {QStringLiteral("since"), since ? QJsonValue(*since) : QJsonValue()}};
    if (!sendPrivateClientEvent(*userId, QStringLiteral("client-pinned-list-check"), data)) {
        devLogAs<MessageRepositoryImpl>(QStringLiteral("pinned-check whisper not sent for ") +
                                        slug + QStringLiteral(" — socket unavailable"));
        co_return Failure{QString::fromUtf8(pinnedCheckNotSent)};
    }
    devLogAs<MessageRepositoryImpl>(QStringLiteral("pinned-check whisper sent for ") + slug +
                                    QStringLiteral(" since=") +
                                    since.value_or(QStringLiteral("null")));
    co_return Success<bool>{true};
}

// Collects changed rows page by page and applies them in one go. A `Failure` means a request
// failed; a success holding `nullopt` means the sync ended without a page to show, as on a reset,
// a refused write or the page cap.
QCoro::Task<Result<std::optional<PinnedMessagesPage>>>
MessageRepositoryImpl::syncPinnedMessages(std::optional<QString> currentUserId,
                                          std::optional<QString> since, QString slug) {
    using Page = std::optional<PinnedMessagesPage>;
    // Read once before the first request and handed to `applySyncRows` at the end, so that all the
    // pages are judged against the state the sync began with.
    const int generation = pinnedLocal_->generation();
    const LifetimeToken alive = lifetime_.token();
    QList<ChatMessageModel> rows;
    // `pageSince` advances with each page while `since` keeps the caller's starting point, which
    // `applySyncRows` needs unchanged.
    std::optional<QString> pageSince = since;
    std::optional<QString> sinceId;
    std::optional<QString> cursor;
    std::optional<qint64> total;

    // Bounds the number of requests. If the last permitted page still reports more, the loop ends
    // and the gathered rows are dropped.
    for (int fetched = 0; fetched < pinnedSyncPageCap; ++fetched) {
        QCoro::Task<Result<MessageSyncResponseModel>> call =
            remote_->syncPinnedMessages(sinceId, slug, pageSince);
        const Result<MessageSyncResponseModel> result = co_await call;
        if (const Failure* failure = result.failure()) {
            devLogAs<MessageRepositoryImpl>(QStringLiteral("pinned-list sync failed for ") + slug +
                                            QStringLiteral(" - ") + failure->message);
            // Callers get a non-empty text even when the remote failure has none, and the original
            // exception is kept.
            co_return Failure{failure->message.isEmpty() ? QString::fromUtf8(pinnedSyncFailed)
                                                         : failure->message,
                              failure->exception};
        }
        const MessageSyncResponseModel& page = result.success()->data;
        // Gone with its providers: as an early end, nothing is written.
        if (!alive || page.reset) {
            co_return Success<Page>{std::nullopt};
        }
        rows.append(page.messages);
        // The cursor is the newest next time any page gave; a page without one keeps it.
        if (page.nextSince) {
            cursor = page.nextSince;
        }
        // The latest total given wins: if the first page says 7 and the second gives none, 7 is
        // applied.
        if (page.total) {
            total = page.total;
        }
        if (!page.hasMore) {
            // Rows are applied once, after the last page: an early end writes nothing.
            QCoro::Task<bool> applying =
                pinnedLocal_->applySyncRows(cursor, generation, rows, total, since, slug);
            const bool applied = co_await applying;
            // `applied` is false when the store did not take the rows. The token is tested as well
            // because the next step calls a member.
            if (!applied || !alive) {
                co_return Success<Page>{std::nullopt};
            }
            // Reading back from the store returns the whole merged list with identities, rather
            // than just the rows fetched in this run.
            QCoro::Task<Page> reading = getCachedPinnedMessages(currentUserId, slug);
            Page cached = co_await reading;
            co_return Success<Page>{std::move(cached)};
        }
        // More pages are announced but there is no position to continue from; going on would
        // repeat the `since` just used, so the run ends unwritten.
        if (!page.nextSince) {
            co_return Success<Page>{std::nullopt};
        }
        // Both parts of the position move together. `sinceId` is overwritten even with `nullopt`,
        // so an id from an earlier page is never paired with a newer time.
        pageSince = page.nextSince;
        sinceId = page.nextSinceId;
    }
    co_return Success<Page>{std::nullopt};
}

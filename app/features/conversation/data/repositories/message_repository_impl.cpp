/*
 * Loads, caches, checks and syncs chat messages by combining a remote source, local stores and the
 * user's private socket channel. Foreground calls answer with Result and fill in sender identities
 * from a member directory; background calls answer with BackgroundFetch, which holds the value or
 * a classified fault, and leave the page as it came. Coroutines here can outlive the repository's
 * use, so those that need members after an await take a token from lifetime_ first and test it
 * afterwards. dispose() ends that lifetime, and pageSizer_ is shared by the foreground and
 * background sync.
 */
#include "features/conversation/data/repositories/message_repository_impl.h"

#include "core/logging/exception_text.h"

#include "base_repositories/api/http_request_error.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"

#include <QJsonObject>

namespace {

// Lets a write that nobody awaits finish with its owner alive.
template <class Owner>
QCoro::Task<void> keepWhileRunning(std::shared_ptr<Owner> owner, QCoro::Task<void> task) {
    // Both parameters live in this coroutine's frame, so the owner is released only after the
    // write has ended. A QCoro task starts at once and runs on when its Task object is dropped,
    // which is why callers may ignore the returned task.
    co_await std::move(task);
    (void)owner;
}

// Tells a plain conversation page from a narrowed one, and only the plain one may be cached. Empty
// content and an empty file name count as no filter, so content "" with no types and no link is
// unfiltered, while link "" is not.
bool isUnfiltered(bool search, const std::optional<QString>& content, const QStringList& type,
                  const std::optional<QString>& fileName, const std::optional<QString>& link) {
    // A given link filters even when empty.
    return !search && (!content || content->isEmpty()) && type.isEmpty() &&
           (!fileName || fileName->isEmpty()) && !link;
}

} // namespace

QString catchUpFaultName(CatchUpFault fault) {
    // There is no default label, so compilers can warn when a new enumerator is not handled. A
    // value outside the list still ends as "other".
    switch (fault) {
    case CatchUpFault::rateLimited:
        return QStringLiteral("rateLimited");
    case CatchUpFault::forbidden:
        return QStringLiteral("forbidden");
    case CatchUpFault::notFound:
        return QStringLiteral("notFound");
    case CatchUpFault::transient:
        return QStringLiteral("transient");
    case CatchUpFault::other:
        break;
    }
    return QStringLiteral("other");
}

// The time source comes by reference and is used again when timers are cancelled during
// destruction, so it must outlive this object. reverb may be null; sending then reports false.
MessageRepositoryImpl::MessageRepositoryImpl(
    std::shared_ptr<MessageRemoteDataSource> remote, std::shared_ptr<MessageLocalDataSource> local,
    std::shared_ptr<MentionableUsersLocalDataSource> mentionableLocal,
    std::shared_ptr<ReverbService> reverb,
    std::shared_ptr<PinnedMessagesLocalDataSource> pinnedLocal, TimeSource& time)
    : remote_(std::move(remote)), local_(std::move(local)),
      mentionableLocal_(std::move(mentionableLocal)), pinnedLocal_(std::move(pinnedLocal)),
      reverb_(std::move(reverb)), time_(time), timerContext_(std::make_unique<QObject>()),
      directoryRefreshes_(std::make_unique<MemberDirectoryRefreshes>()), pageSizer_(time) {
}

// Ends the lifetime before closing the directory refreshes, so work that wakes up later already
// sees a dead token.
MessageRepositoryImpl::~MessageRepositoryImpl() {
    dispose();
    directoryRefreshes_->close();
}

// Can run twice, once by an explicit call and again from the destructor. The timer list is cleared
// at the end, so the second run has none left to cancel.
void MessageRepositoryImpl::dispose() {
    // Work still running on its own (repairs, shared loads) stops at its next step.
    lifetime_.end();
    // as_const keeps the loop from detaching, and so copying, a shared Qt container.
    for (const TimeSource::TimerId id : std::as_const(seenAckTimers_)) {
        time_.cancel(id);
    }
    seenAckTimers_.clear();
}

// False covers both a missing socket and a send the socket refused; callers cannot tell the two
// apart.
bool MessageRepositoryImpl::sendPrivateClientEvent(const QString& userId, const QString& event,
                                                   const QJsonObject& data) {
    return reverb_ && reverb_->sendClientEvent(SocketChannels::privateUser(userId), data, event);
}

// ---- pages ----

QCoro::Task<Result<MessageListResponse>>
MessageRepositoryImpl::getMessageList(std::optional<QString> slug, std::optional<int> page,
                                      std::optional<int> perPage, std::optional<QString> content,
                                      std::optional<QString> fileName, std::optional<QString> link,
                                      bool search, QStringList type) {
    // No anchor message and cacheable set to true. The page is still stored only if
    // loadMessagePage finds a slug, no filters and at least one message.
    QCoro::Task<Result<MessageListResponse>> loading = loadMessagePage(
        std::nullopt, true, page, perPage, slug, content, fileName, link, search, type);
    Result<MessageListResponse> result = co_await loading;
    co_return result;
}

// Loads a page around a given message. The caller's perPage is ignored in favour of
// windowPageSize, and cacheable is false, so these pages never reach the local store through this
// path.
QCoro::Task<Result<MessageListResponse>>
MessageRepositoryImpl::getMessageWindowPage(QString slug, std::optional<int> page,
                                            std::optional<int> /*perPage*/,
                                            std::optional<QString> around) {
    QCoro::Task<Result<MessageListResponse>> loading =
        loadMessagePage(around, false, page, windowPageSize, slug, std::nullopt, std::nullopt,
                        std::nullopt, false, {});
    Result<MessageListResponse> result = co_await loading;
    co_return result;
}

// Shared path for list, search and window pages: query the server, fill in identities, then maybe
// cache. All exits give a Result, because whatever is thrown on the way is caught at the end.
QCoro::Task<Result<MessageListResponse>> MessageRepositoryImpl::loadMessagePage(
    std::optional<QString> around, bool cacheable, std::optional<int> page,
    std::optional<int> perPage, std::optional<QString> slug, std::optional<QString> content,
    std::optional<QString> fileName, std::optional<QString> link, bool search, QStringList type) {
    // For the log only. The query below keeps the null slug, which is not the same as an empty
    // one.
    const QString slugText = slug.value_or(QString());
    devLog((search ? QStringLiteral("MessageRepository: Fetching message search for slug: ")
                   : QStringLiteral("MessageRepository: Fetching message list for slug: ")) +
           slugText);
    try {
        MessageListQuery query;
        query.slug = slug;
        query.page = page;
        query.perPage = perPage;
        query.messageId = around;
        query.content = content;
        query.fileName = fileName;
        query.link = link;
        query.search = search;
        query.types = type;
        // Taken before the first await, while the repository is known to exist. The token sits in
        // the coroutine frame, so it can be tested even after dispose().
        const LifetimeToken alive = lifetime_.token();
        QCoro::Task<Result<MessageListResponse>> call = remote_->getMessageList(query);
        Result<MessageListResponse> result = co_await call;
        // May run before the alive test because it uses nothing but locals.
        if (const Failure* failure = result.failure()) {
            devLog(QStringLiteral("MessageRepository: Error fetching messages - ") +
                   failure->message);
            co_return Failure{failure->message, failure->exception};
        }
        if (!alive) {
            // Gone with its providers: the page goes back as the server sent it, uncached.
            co_return result;
        }
        // Without a slug there is no conversation to read members for, so the directory stays
        // empty and hydration works from that.
        MemberDirectory directory;
        if (slug) {
            QCoro::Task<MemberDirectory> reading = memberDirectory(*slug);
            directory = co_await reading;
        }
        MessageListResponse response = result.success()->data;
        devLog(QStringLiteral("MessageRepository: Successfully fetched %1 messages, page %2/%3, "
                              "hasNext=%4, lastSeen=%5")
                   .arg(response.messages.size())
                   .arg(response.meta.currentPage)
                   .arg(response.meta.lastPage)
                   .arg(response.meta.hasNext ? QStringLiteral("true") : QStringLiteral("false"))
                   .arg(response.lastSeen ? response.lastSeen->messageId : QStringLiteral("null")));
        response.messages = hydrateIdentities(directory, response.messages);
        // alive is tested again since reading the directory was another suspension point. Filtered
        // results are kept out of the cache because a search hit list is not a run of neighbouring
        // messages.
        if (alive && cacheable && slug && !response.messages.isEmpty() &&
            isUnfiltered(search, content, type, fileName, link)) {
            // Not awaited: the caller may see the page before the cache has it. The
            // cache is held until the write ends.
            keepWhileRunning(local_, local_->upsertMessages(*slug, response.messages, time_.now()));
        }
        co_return Success<MessageListResponse>{std::move(response)};
    } catch (...) {
        // Captured inside the handler so that the log, the readable message and the Failure all
        // refer to the same exception.
        const std::exception_ptr error = std::current_exception();
        devLog(QStringLiteral("MessageRepository: Unexpected error - ") + exceptionText(error));
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}

// ---- cache pass-throughs ----

QCoro::Task<QList<ChatMessageModel>>
MessageRepositoryImpl::getCachedMessages(std::optional<QString> currentUserId, int limit,
                                         QString slug, std::optional<QDateTime> before) {
    // Reads the local store and then fills in identities, so cached messages are completed by the
    // same step as fetched ones.
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<QList<ChatMessageModel>> reading =
        local_->getMessages(slug, limit, currentUserId, before);
    const QList<ChatMessageModel> cached = co_await reading;
    // With nothing to fill in, the directory read is skipped. After dispose() the messages go back
    // as stored, without touching members again.
    if (!alive || cached.isEmpty()) {
        co_return cached;
    }
    QCoro::Task<MemberDirectory> directoryReading = memberDirectory(slug);
    const MemberDirectory directory = co_await directoryReading;
    co_return hydrateIdentities(directory, cached);
}

// Awaited, unlike the write in loadMessagePage, so the write has finished when the caller resumes.
// Messages are stored as given, without filling in identities.
QCoro::Task<void> MessageRepositoryImpl::cacheMessages(QList<ChatMessageModel> messages,
                                                       QString slug) {
    QCoro::Task<void> writing = local_->upsertMessages(slug, std::move(messages), time_.now());
    co_await writing;
}

// Stores one message through its own local call, separate from the batch write in cacheMessages,
// with the same kind of timestamp.
QCoro::Task<void> MessageRepositoryImpl::cacheReconciledMessage(ChatMessageModel message,
                                                                QString slug) {
    QCoro::Task<void> writing = local_->upsertReconciledMessage(slug, message, time_.now());
    co_await writing;
}

QCoro::Task<void> MessageRepositoryImpl::clearCachedConversation(QString slug) {
    QCoro::Task<void> clearing = local_->clearCachedConversation(slug);
    co_await clearing;
}

QCoro::Task<std::optional<MessageCursor>>
MessageRepositoryImpl::getCachedMessageCursor(QString slug) {
    QCoro::Task<std::optional<MessageCursor>> reading = local_->getCursor(slug);
    std::optional<MessageCursor> cursor = co_await reading;
    co_return cursor;
}

// Cursor and slug change places on the way to the local store. Caching messages does not call
// this, so the caller moves the sync cursor itself.
QCoro::Task<void> MessageRepositoryImpl::persistMessageSyncCursor(MessageCursor cursor,
                                                                  QString slug) {
    QCoro::Task<void> writing = local_->setSyncCursor(slug, cursor);
    co_await writing;
}

QCoro::Task<void> MessageRepositoryImpl::clearMessageSyncCursor(QString slug) {
    QCoro::Task<void> clearing = local_->clearSyncCursor(slug);
    co_await clearing;
}

// ---- check-then-sync ----

QCoro::Task<Result<MessageCheckResult>>
MessageRepositoryImpl::checkMessages(std::optional<QString> since, QString slug) {
    // Only the success value is converted to an entity; a Failure is passed on whole.
    QCoro::Task<Result<MessageCheckResponseModel>> call = remote_->checkMessages(since, slug);
    const Result<MessageCheckResponseModel> result = co_await call;
    if (const Failure* failure = result.failure()) {
        co_return *failure;
    }
    co_return Success<MessageCheckResult>{result.success()->data.toEntity()};
}

// Asks for a check over the socket. Success means the event was handed over, and the result of the
// check is not part of the return value; checkMessages gives that directly.
QCoro::Task<Result<bool>> MessageRepositoryImpl::sendMessageCheck(std::optional<QString> since,
                                                                  QString slug,
                                                                  std::optional<QString> userId) {
    if (!userId || userId->isEmpty()) {
        devLog(QStringLiteral("MessageRepository: message-check whisper skipped for ") + slug +
               QStringLiteral(" — no userId"));
        co_return Failure{QString::fromUtf8(checkNoUser)};
    }
    // A missing since is sent as an explicit JSON null, not left out: for slug "abc" the data is
    // {"slug":"abc","since":null}.
    const QJsonObject data{{QStringLiteral("slug"), slug},
                           {QStringLiteral("since"), since ? QJsonValue(*since) : QJsonValue()}};
    if (!sendPrivateClientEvent(*userId, QStringLiteral("client-message-check"), data)) {
        devLog(QStringLiteral("MessageRepository: message-check whisper not sent for ") + slug +
               QStringLiteral(" — socket unavailable"));
        co_return Failure{QString::fromUtf8(checkNotSent)};
    }
    devLog(QStringLiteral("MessageRepository: message-check whisper sent for ") + slug +
           QStringLiteral(" since=") + since.value_or(QStringLiteral("null")));
    co_return Success<bool>{true};
}

// The limit argument is ignored. pageSizer_ picks the page size for the slug and is told about
// failures, so foreground and background syncs of one conversation share the same sizing state.
QCoro::Task<Result<MessageSyncResponseModel>>
MessageRepositoryImpl::syncMessages(int /*limit*/, std::optional<QString> sinceId, QString slug,
                                    std::optional<QString> updatedSince) {
    const int limit = pageSizer_.limitFor(slug);
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<Result<MessageSyncResponseModel>> call =
        remote_->syncMessages(limit, sinceId, slug, updatedSince);
    Result<MessageSyncResponseModel> result = co_await call;
    // Tested before the failure branch, unlike in loadMessagePage, because that branch uses the
    // pageSizer_ member.
    if (!alive) {
        // Gone with its providers: the page goes back as the server sent it.
        co_return result;
    }
    if (const Failure* failure = result.failure()) {
        // Reported under the slug the limit was taken for, with the original exception as the
        // cause.
        pageSizer_.reportFailure(slug, failure->exception);
        co_return Failure{failure->message, failure->exception};
    }
    MessageSyncResponseModel page = result.success()->data;
    QCoro::Task<MemberDirectory> reading = memberDirectory(slug);
    const MemberDirectory directory = co_await reading;
    page.messages = hydrateIdentities(directory, page.messages);
    co_return Success<MessageSyncResponseModel>{std::move(page)};
}

// ---- background calls ----

CatchUpFault MessageRepositoryImpl::faultOf(std::exception_ptr error) {
    // Rethrowing is how the stored exception's type is examined. The pointer must not be null,
    // since rethrow_exception requires a real exception.
    try {
        std::rethrow_exception(error);
    } catch (const HttpRequestError& httpError) {
        // No response means there is no status to judge, so the fault counts as transient.
        if (!httpError.response()) {
            return CatchUpFault::transient;
        }
        const int status = httpError.response()->statusCode;
        // Covers the whole server error range before the exact codes are compared: 503 is
        // transient, 429 is rateLimited, and 401 falls through to other.
        if (status >= 500) {
            return CatchUpFault::transient;
        }
        switch (status) {
        case 429:
            return CatchUpFault::rateLimited;
        case 403:
            return CatchUpFault::forbidden;
        case 404:
            return CatchUpFault::notFound;
        default:
            return CatchUpFault::other;
        }
    } catch (...) {
        return CatchUpFault::other;
    }
}

// Runs a fetch and turns anything it throws into a logged, classified BackgroundFault, so
// background callers see no exception from the fetch. The label only names the operation in the
// log.
template <typename T, typename Fetch>
QCoro::Task<BackgroundFetch<T>> MessageRepositoryImpl::backgroundCall(QString slug, QString label,
                                                                      Fetch fetch) {
    std::exception_ptr error;
    try {
        // fetch is this frame's own copy and must stay so. A lambda that is a coroutine reads its
        // captures through the closure object, so that object has to outlive the suspended task.
        QCoro::Task<T> fetching = fetch();
        T value = co_await fetching;
        co_return BackgroundFetched<T>{std::move(value)};
    } catch (...) {
        // Keeps the exception alive beyond the handler, so that classifying and logging can happen
        // after the catch block.
        error = std::current_exception();
    }
    const CatchUpFault fault = faultOf(error);
    devLog(QStringLiteral("MessageRepository: background ") + label +
           QStringLiteral(" failed for ") + slug + QStringLiteral(" — ") + catchUpFaultName(fault) +
           QStringLiteral(" - ") + exceptionText(error));
    // Carries the fault kind for deciding what to do next and the text for display.
    co_return BackgroundFault{fault, ExceptionHandler::handleException(error)};
}

QCoro::Task<BackgroundFetch<MessageListResponse>>
MessageRepositoryImpl::fetchNewestPageInBackground(QString slug) {
    // Not a coroutine itself: it just returns the remote task. An error thrown while creating that
    // task is still caught, because backgroundCall invokes the lambda inside its try block.
    auto fetch = [this, slug]() -> QCoro::Task<MessageListResponse> {
        return remote_->fetchNewestMessagePageForBackground(slug);
    };
    QCoro::Task<BackgroundFetch<MessageListResponse>> call =
        backgroundCall<MessageListResponse>(slug, QStringLiteral("newest page"), fetch);
    BackgroundFetch<MessageListResponse> outcome = co_await call;
    co_return outcome;
}

QCoro::Task<BackgroundFetch<MessageCheckResult>>
MessageRepositoryImpl::checkMessagesInBackground(std::optional<QString> since, QString slug) {
    // Converts the reply to an entity inside the lambda, so an exception from the conversion also
    // ends as a BackgroundFault.
    auto fetch = [this, since, slug]() -> QCoro::Task<MessageCheckResult> {
        QCoro::Task<MessageCheckResponseModel> call =
            remote_->fetchMessageCheckForBackground(since, slug);
        const MessageCheckResponseModel reply = co_await call;
        co_return reply.toEntity();
    };
    QCoro::Task<BackgroundFetch<MessageCheckResult>> call =
        backgroundCall<MessageCheckResult>(slug, QStringLiteral("check"), fetch);
    BackgroundFetch<MessageCheckResult> outcome = co_await call;
    co_return outcome;
}

QCoro::Task<BackgroundFetch<MessageSyncResponseModel>>
MessageRepositoryImpl::syncMessagesInBackground(QString slug, std::optional<QString> since,
                                                std::optional<QString> sinceId) {
    // The token is captured when the sync is requested, while the repository is known to be alive.
    // The page comes back without identities filled in, unlike in syncMessages.
    auto fetch = [this, alive = lifetime_.token(), since, sinceId,
                  slug]() -> QCoro::Task<MessageSyncResponseModel> {
        const int limit = pageSizer_.limitFor(slug);
        try {
            QCoro::Task<MessageSyncResponseModel> call =
                remote_->fetchMessageSyncPageForBackground(limit, sinceId, slug, since);
            MessageSyncResponseModel page = co_await call;
            co_return page;
        } catch (...) {
            // pageSizer_ is a member, so after dispose() the failure is not recorded.
            if (alive) {
                pageSizer_.reportFailure(slug, std::current_exception());
            }
            // Rethrows the same exception so that backgroundCall can classify and log it;
            // swallowing it here would leave no value to return.
            throw;
        }
    };
    QCoro::Task<BackgroundFetch<MessageSyncResponseModel>> call =
        backgroundCall<MessageSyncResponseModel>(slug, QStringLiteral("sync"), fetch);
    BackgroundFetch<MessageSyncResponseModel> outcome = co_await call;
    co_return outcome;
}

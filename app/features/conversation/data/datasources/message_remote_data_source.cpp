/*
 * Sends the message, pin, comment and mention requests to the server and reads the replies into
 * typed models. Most methods pair a lambda that sends with one that reads and give both to
 * remoteCall, which yields a Result. Sending or editing a message and creating a comment add a
 * layer: a retry loop around a single-attempt method, guarded by a lifetime token because a wait
 * may outlast the object. The two paged lists await their row parsing, so they carry their own try
 * block. The background fetches at the end return bare models and throw on refusal or a wrong
 * shape.
 */
#include "features/conversation/data/datasources/message_remote_data_source.h"

#include "base_repositories/api/remote_call.h"
#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "features/conversation/data/models/edit_log_entry_model.h"
#include "features/conversation/data/models/parse_message_model_batch.h"
#include "framework/async/time_source.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

const QString kData = QStringLiteral("data");

constexpr DevLogger kMessageLog = devLoggerOf<MessageRemoteDataSourceImpl>();
// Only the sync page keeps a caught error, for the page sizer.
constexpr RemoteCallLog kMessageCall{.log = kMessageLog, .keepsError = false};
constexpr RemoteCallLog kMessageSyncCall{.log = kMessageLog};
// A call read on the spot also says that it succeeded.
constexpr RemoteCallLog kMessageReadCall{
    .log = kMessageLog, .succeeded = "{call} succeeded", .keepsError = false};

// Fails loudly where toObject() alone would not: that call turns a list or null into an empty
// object, and the parser would go on as if each field were merely absent. `what` opens the error
// text, as in "the sync reply is not an object".
QJsonObject requireObject(const QJsonValue& reply, const char* what) {
    if (!reply.isObject()) {
        throw JsonShapeError(std::string(what) + " is not an object");
    }
    return reply.toObject();
}

// No value becomes an invalid QVariant, not empty text, so the key stays in the query map and "not
// set" remains distinct from "set to empty".
QVariant optionalText(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant();
}

// An empty list becomes an empty JSON array, not null. Callers that want the key left out have to
// test for emptiness first.
QJsonArray jsonList(const QStringList& values) {
    return QJsonArray::fromStringList(values);
}

// Only the slug is encoded, as a single path segment, so a slash inside it cannot add a path
// level. `tail` is appended untouched and must bring its own leading slash, as
// "/mentionable-users" does.
QString conversationPath(const QString& slug, const char* tail) {
    return QStringLiteral("/conversation/") + ApiConstants::encodeSegment(slug) +
           QLatin1String(tail);
}

// The rows of a reply that is a list or an object with a "data" list; none otherwise.
QJsonArray listRows(const QJsonValue& reply) {
    if (reply.isArray()) {
        return reply.toArray();
    }
    // For a reply that is neither list nor object, toObject() is empty and the lookup gives
    // undefined, so null or text ends as no rows instead of an error. Callers that must tell a
    // wrong shape from an empty list have to check it themselves.
    const QJsonValue data = reply.toObject().value(kData);
    return data.isArray() ? data.toArray() : QJsonArray();
}

// Shared reader of the calls that answer with one message. It is handed to remoteCall as it
// stands, so a reply that is not an object throws from inside that call.
ChatMessageModel readMessage(const HttpResponse& response) {
    return ChatMessageModel::fromJson(requireObject(response.data, "the message reply"));
}

// A page of the message list or search; see the reply shapes the server uses.
QCoro::Task<MessageListResponse> readListPage(QJsonValue reply, qint64 perPage, qint64 page) {
    // Starts as an empty single page, and each reply shape below overwrites only what it knows. A
    // null or text reply, or an object without "data", therefore comes back as a valid page with
    // no messages.
    MessageListResponse result;
    result.meta = MessageListResponse::singlePageMeta();
    if (reply.isObject()) {
        const QJsonObject object = reply.toObject();
        const QJsonValue data = object.value(kData);
        if (data.isArray()) {
            QCoro::Task<QList<ChatMessageModel>> parsing = parseMessageModelBatch(data.toArray());
            result.messages = co_await parsing;
            // Paging is read from the whole reply, not from the rows. The requested page size, the
            // page number and the count of parsed messages go along with it.
            result.meta = PageMeta::from(reply, perPage, page, result.messages.size());
            // A missing last_seen leaves the field unset. Any other value that is not an object
            // throws, and the whole page is lost with it, including the messages already parsed.
            const QJsonValue lastSeen = object.value(QLatin1String("last_seen"));
            if (lastSeen.isObject()) {
                result.lastSeen = LastSeenModel::fromJson(lastSeen.toObject());
            } else if (!json_fields::isMissing(lastSeen)) {
                throw JsonShapeError("last_seen is not an object");
            }
        } else if (!json_fields::isMissing(data)) {
            // "data" is present but is not a list, so the reply is taken as one message. The outer
            // object goes to the parser, not the value of "data".
            result.messages.append(ChatMessageModel::fromJson(object));
        }
    } else if (reply.isArray()) {
        // A bare list carries no paging fields, so the single-page meta set at the top stays and
        // `perPage` and `page` go unused.
        QCoro::Task<QList<ChatMessageModel>> parsing = parseMessageModelBatch(reply.toArray());
        result.messages = co_await parsing;
    }
    co_return result;
}

// Query shared by the message sync and the pinned sync, in both the Result and the background
// variants. `since` is in the map even when unset, while `since_id` is there only with a non-empty
// value. With no `since` and an empty `sinceId` the map holds slug, limit and a null since.
QVariantMap syncQuery(const QString& slug, int limit, const std::optional<QString>& since,
                      const std::optional<QString>& sinceId) {
    QVariantMap query{{QStringLiteral("slug"), slug},
                      {QStringLiteral("limit"), limit},
                      {QStringLiteral("since"), optionalText(since)}};
    if (sinceId && !sinceId->isEmpty()) {
        query.insert(QStringLiteral("since_id"), *sinceId);
    }
    return query;
}

// Keeps a null `since` in the map just as syncQuery() does. The message check, its background twin
// and the pinned check build their query here, so a change reaches all three.
QVariantMap checkQuery(const QString& slug, const std::optional<QString>& since) {
    return {{QStringLiteral("slug"), slug}, {QStringLiteral("since"), optionalText(since)}};
}

// Receive timeout for the calls that ask for pages of messages. The checks, the single-message
// calls and getPinnedMessages() pass no options and run with the client's own default.
HttpCallOptions pageOptions() {
    HttpCallOptions options;
    options.receiveTimeoutMs = MessageRemoteDataSourceImpl::pageReceiveTimeoutMs;
    return options;
}

// Also raised for an accepted status whose body has the wrong shape, so the text can read "message
// list: status 200". The status in it does not by itself mean that the server refused.
[[noreturn]] void raiseFormat(const char* what, int status) {
    throw MessageReplyFormatError(std::string(what) + ": status " + std::to_string(status));
}

} // namespace

// The clock is kept by reference and some reply readers hold that same reference, so it must
// outlive this object and any call still under way. `draw` is used only by the three methods that
// retry.
MessageRemoteDataSourceImpl::MessageRemoteDataSourceImpl(BaseAPIService& service, TimeSource& time,
                                                         RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

// ---- Lists, check and sync ----

QCoro::Task<Result<MessageListResponse>>
MessageRemoteDataSourceImpl::getMessageList(MessageListQuery query) {
    // The label goes into the failure reports below. The same `search` flag picks the path further
    // down, so label and endpoint have to change together.
    const QString label =
        query.search ? QStringLiteral("searching messages") : QStringLiteral("fetching messages");
    try {
        // Resolved once, because the same number must go to the server and to the page reader. If
        // the two differed, the paging would be worked out for a size that was not asked for.
        const int perPage = query.perPage.value_or(defaultPerPage);
        QVariantMap parameters;
        if (query.slug) {
            parameters.insert(QStringLiteral("slug"), *query.slug);
        }
        // A message id wins over a page number, and the two are never sent together. With
        // messageId "m1" and page 3 only message_id goes out; with an empty messageId page 3 is
        // sent. The page reader below receives the page number either way, or 1 when there is
        // none.
        if (query.messageId && !query.messageId->isEmpty()) {
            parameters.insert(QStringLiteral("message_id"), *query.messageId);
        } else if (query.page) {
            parameters.insert(QStringLiteral("page"), *query.page);
        }
        parameters.insert(QStringLiteral("per_page"), perPage);
        if (query.content && !query.content->isEmpty()) {
            parameters.insert(QStringLiteral("content"), *query.content);
        }
        // An empty list means no filter, so the key is left out instead of being sent without
        // values.
        if (!query.types.isEmpty()) {
            parameters.insert(QStringLiteral("type[]"), query.types);
        }
        if (query.fileName && !query.fileName->isEmpty()) {
            parameters.insert(QStringLiteral("file_name"), *query.fileName);
        }
        // Sent whenever it is set, whatever its value, as the slug is. The text filters above are
        // also dropped when they are empty.
        if (query.link) {
            parameters.insert(QStringLiteral("link"), *query.link);
        }
        const QString path =
            query.search ? QStringLiteral("/message/search") : QStringLiteral("/message/list");
        kMessageLog(QStringLiteral("Fetching messages: ") + query.slug.value_or(QString()));
        QCoro::Task<HttpResponse> request = get(path, parameters, pageOptions());
        const HttpResponse response = co_await request;
        if (!statusOk(response.statusCode)) {
            co_return refusedFailure(kMessageCall, label, response.statusCode, fetchMessagesFailed);
        }
        // Parsing stays inside the try block, so a shape error thrown while the rows or last_seen
        // are read becomes a Failure, just as a network error does.
        QCoro::Task<MessageListResponse> reading =
            readListPage(response.data, perPage, query.page.value_or(1));
        MessageListResponse page = co_await reading;
        // The count has to be logged before the next statement, which moves the page away.
        kMessageLog(QStringLiteral("Fetched messages: ") + QString::number(page.messages.size()));
        co_return Success<MessageListResponse>{std::move(page)};
    } catch (...) {
        // The helper gets no exception argument, so the call belongs inside the catch block, where
        // the current exception can still be reached.
        co_return caughtFailure(kMessageCall, label);
    }
}

QCoro::Task<Result<MessageSyncResponseModel>>
MessageRemoteDataSourceImpl::syncMessages(int limit, std::optional<QString> sinceId, QString slug,
                                          std::optional<QString> since) {
    // The arguments are captured by value and only the object itself by pointer, so the lambda
    // stays valid apart from this coroutine's parameters. The other send lambdas follow the same
    // rule.
    RemoteSend send = [this, slug, limit, since, sinceId] {
        return get(QStringLiteral("/message/sync"), syncQuery(slug, limit, since, sinceId),
                   pageOptions());
    };
    // Reads in two steps: a reply that is not an object fails as a shape error, and an object
    // without meta is refused with a fixed text. Without the second step a page lacking its paging
    // data would pass as a success.
    RemoteRead<MessageSyncResponseModel> read = [](const HttpResponse& response) {
        MessageSyncResponseModel page =
            MessageSyncResponseModel::fromJson(requireObject(response.data, "the sync reply"));
        if (!page.hasMeta) {
            throw RefusedReply{QString::fromLatin1(unexpectedSyncResponse)};
        }
        kMessageLog(QStringLiteral("Synced messages: ") + QString::number(page.messages.size()));
        return page;
    };
    // The only call made with kMessageSyncCall. Switching it to one of the other two log settings
    // would drop the caught error from the failure.
    QCoro::Task<Result<MessageSyncResponseModel>> call = remoteCall<MessageSyncResponseModel>(
        kMessageSyncCall, QStringLiteral("syncing messages of ") + slug, std::move(send), statusOk,
        syncMessagesFailed, std::move(read));
    Result<MessageSyncResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<MessageCheckResponseModel>>
MessageRemoteDataSourceImpl::checkMessages(std::optional<QString> since, QString slug) {
    // Takes no page options, since the answer is a check result and not a page of messages. The
    // slug and `since` travel in the query as checkQuery() builds them.
    RemoteSend send = [this, slug, since] {
        return get(QStringLiteral("/message/check"), checkQuery(slug, since));
    };
    RemoteRead<MessageCheckResponseModel> read = [](const HttpResponse& response) {
        return MessageCheckResponseModel::fromJson(requireObject(response.data, "the check reply"));
    };
    QCoro::Task<Result<MessageCheckResponseModel>> call = remoteCall<MessageCheckResponseModel>(
        kMessageReadCall, QStringLiteral("checking messages of ") + slug, std::move(send), statusOk,
        checkMessagesFailed, std::move(read));
    Result<MessageCheckResponseModel> result = co_await call;
    co_return result;
}

// ---- Send and edit ----

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::sendMessage(SendMessageRequest request) {
    // One attempt of the send. The request is copied into the lambda, so a repeated attempt sends
    // the same content as the first. A coroutine lambda reads its captures from the closure and
    // not from its own frame, so the function object has to stay alive until the attempt has
    // finished.
    std::function<QCoro::Task<Result<ChatMessageModel>>()> attempt =
        [this, alive = lifetime_.token(), request]() -> QCoro::Task<Result<ChatMessageModel>> {
        // A retry starts after a wait, when the data source may be gone.
        if (!alive) {
            // Returns before anything is reached through `this`, which is a plain pointer and may
            // dangle by now. The token is a capture of its own and can be tested without the
            // object.
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
        QCoro::Task<Result<ChatMessageModel>> once = sendMessageOnce(request);
        Result<ChatMessageModel> result = co_await once;
        co_return result;
    };
    // The Result of the retry helper is passed on unchanged. The path given here must match the
    // one sendMessageOnce() posts to, as the helper does not get it from the attempt.
    QCoro::Task<Result<ChatMessageModel>> retried = retryWhileUploadSettling<ChatMessageModel>(
        std::move(attempt), QStringLiteral("/message/send"), time_, draw_);
    Result<ChatMessageModel> result = co_await retried;
    co_return result;
}

// A single send without any retry; sendMessage() is the way in. upload_ids is part of the body
// even when it is empty, whereas the optional parts below appear only when they are given.
QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::sendMessageOnce(SendMessageRequest request) {
    QJsonObject body{{QStringLiteral("slug"), request.slug},
                     {QStringLiteral("type"), request.type},
                     {QStringLiteral("message"), request.message},
                     {QStringLiteral("upload_ids"), jsonList(request.uploadIds)}};
    if (!request.spotlightUploadIds.isEmpty()) {
        body.insert(QStringLiteral("spotlight_upload_ids"), jsonList(request.spotlightUploadIds));
    }
    // Presence is decided by the optional alone, here and for the seconds below: a value that is
    // set is sent as it stands, even an empty id or 0 seconds.
    if (request.replyToId) {
        body.insert(QStringLiteral("reply_to_id"), *request.replyToId);
    }
    if (request.autoDeleteSeconds) {
        body.insert(QStringLiteral("auto_delete_seconds"), *request.autoDeleteSeconds);
    }
    // The lambda owns a copy of the finished body, so sending does not depend on the request it
    // was built from.
    RemoteSend send = [this, body] { return post(QStringLiteral("/message/send"), body); };
    QCoro::Task<Result<ChatMessageModel>> call = remoteCall<ChatMessageModel>(
        kMessageReadCall, QStringLiteral("sending message"), std::move(send), statusOkOrCreated,
        sendMessageFailed, readMessage);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::editMessage(EditMessageRequest request) {
    QString path;
    // The path is built here because the requests and the retry helper both need it. That puts it
    // outside remoteCall, so it needs its own try block: an exception from building it would
    // otherwise leave the method instead of becoming a Failure.
    try {
        path = ApiConstants::messageEdit(request.messageId);
    } catch (...) {
        co_return caughtFailure(kMessageCall, QStringLiteral("editing message"));
    }
    // Same guard as in sendMessage(): the token is tested before the object is used. Path and
    // request are copies, so each attempt edits the same message with the same content.
    std::function<QCoro::Task<Result<ChatMessageModel>>()> attempt =
        [this, alive = lifetime_.token(), path,
         request]() -> QCoro::Task<Result<ChatMessageModel>> {
        // A retry starts after a wait, when the data source may be gone.
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
        QCoro::Task<Result<ChatMessageModel>> once = editMessageOnce(path, request);
        Result<ChatMessageModel> result = co_await once;
        co_return result;
    };
    QCoro::Task<Result<ChatMessageModel>> retried =
        retryWhileUploadSettling<ChatMessageModel>(std::move(attempt), path, time_, draw_);
    Result<ChatMessageModel> result = co_await retried;
    co_return result;
}

// One attempt of the edit. Unlike in sendMessageOnce(), an empty upload list is left out here.
// Changing only the text sends just "message"; taking away upload "u1" sends "message" and
// remove_upload_ids with "u1", and no upload_ids.
QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::editMessageOnce(QString path, EditMessageRequest request) {
    QJsonObject body{{QStringLiteral("message"), request.message}};
    if (!request.uploadIds.isEmpty()) {
        body.insert(QStringLiteral("upload_ids"), jsonList(request.uploadIds));
    }
    if (!request.removeUploadIds.isEmpty()) {
        body.insert(QStringLiteral("remove_upload_ids"), jsonList(request.removeUploadIds));
    }
    RemoteSend send = [this, path, body] { return post(path, body); };
    QCoro::Task<Result<ChatMessageModel>> call = remoteCall<ChatMessageModel>(
        kMessageReadCall, QStringLiteral("editing message ") + request.messageId, std::move(send),
        statusOkOrCreated, editMessageFailed, readMessage);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

// The success value is always true, since the reader ignores the reply body. Whether it worked is
// told by Success or Failure, not by the bool.
QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::seenMessage(QString messageId) {
    RemoteSend send = [this, messageId] { return post(ApiConstants::messageSeen(messageId)); };
    QCoro::Task<Result<bool>> call = remoteCall<bool>(
        kMessageReadCall, QStringLiteral("marking message seen ") + messageId, std::move(send),
        statusOkOrCreated, seenMessageFailed, [](const HttpResponse&) { return true; });
    Result<bool> result = co_await call;
    co_return result;
}

// ---- Pins ----

QCoro::Task<Result<ChatMessageModel>> MessageRemoteDataSourceImpl::pinMessage(QString messageId,
                                                                              QString slug) {
    // The message is named in the path and its conversation in the body. The path is built inside
    // the lambda, so a failure to build it happens within the call and needs no separate try block
    // as editMessage() has.
    RemoteSend send = [this, messageId, slug] {
        return post(ApiConstants::messagePin(messageId),
                    QJsonObject{{QStringLiteral("slug"), slug}});
    };
    QCoro::Task<Result<ChatMessageModel>> call = remoteCall<ChatMessageModel>(
        kMessageReadCall, QStringLiteral("pinning message ") + messageId, std::move(send),
        statusOkOrCreated, pinMessageFailed, readMessage);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>> MessageRemoteDataSourceImpl::unpinMessage(QString messageId,
                                                                                QString slug) {
    // Unpinning is a POST to a path of its own, not a DELETE on the pin path, and it needs the
    // conversation slug in the body just as pinning does.
    RemoteSend send = [this, messageId, slug] {
        return post(ApiConstants::messageUnpin(messageId),
                    QJsonObject{{QStringLiteral("slug"), slug}});
    };
    QCoro::Task<Result<ChatMessageModel>> call = remoteCall<ChatMessageModel>(
        kMessageReadCall, QStringLiteral("unpinning message ") + messageId, std::move(send),
        statusOkOrCreated, unpinMessageFailed, readMessage);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

// Does by hand what remoteCall does for the shorter methods, because the rows are parsed by a
// coroutine that has to be awaited and the read callbacks are plain functions.
QCoro::Task<Result<MessageListResponse>>
MessageRemoteDataSourceImpl::getPinnedMessages(QString slug, int page) {
    const QString label = QStringLiteral("fetching pinned messages of ") + slug;
    try {
        const QVariantMap query{{QStringLiteral("slug"), slug},
                                {QStringLiteral("page"), page},
                                {QStringLiteral("per_page"), pinnedPerPage}};
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/message/pinned-list"), query);
        const HttpResponse response = co_await request;
        if (!statusOk(response.statusCode)) {
            co_return refusedFailure(kMessageCall, label, response.statusCode, fetchPinnedFailed);
        }
        // Stays empty for an object without "data" and for a reply that is neither object nor
        // list, so these give a success with no messages.
        QJsonArray rows;
        if (response.data.isObject()) {
            const QJsonValue data = response.data.toObject().value(kData);
            if (data.isArray()) {
                rows = data.toArray();
            } else if (!json_fields::isMissing(data)) {
                // Stricter than readListPage(), which takes a "data" that is not a list as a sign
                // of a single message. Here the exception goes to the catch block below and the
                // call fails.
                throw JsonShapeError("the pinned list's data is not a list");
            }
        } else if (response.data.isArray()) {
            rows = response.data.toArray();
        }
        MessageListResponse result;
        QCoro::Task<QList<ChatMessageModel>> parsing = parseMessageModelBatch(rows);
        result.messages = co_await parsing;
        // Has to come after the parsing, as it needs the number of messages. The meta is derived
        // from the reply for each accepted shape, a bare list included, while readListPage() keeps
        // a fixed single-page meta for that one.
        result.meta = PageMeta::from(response.data, pinnedPerPage, page, result.messages.size());
        co_return Success<MessageListResponse>{std::move(result)};
    } catch (...) {
        co_return caughtFailure(kMessageCall, label);
    }
}

QCoro::Task<Result<MessageSyncResponseModel>>
MessageRemoteDataSourceImpl::syncPinnedMessages(std::optional<QString> sinceId, QString slug,
                                                std::optional<QString> since) {
    // Uses the same query as the message sync, but the page size is fixed by pinnedSyncLimit and
    // callers cannot choose it.
    RemoteSend send = [this, slug, since, sinceId] {
        return get(QStringLiteral("/message/pinned-list/sync"),
                   syncQuery(slug, pinnedSyncLimit, since, sinceId), pageOptions());
    };
    RemoteRead<MessageSyncResponseModel> read = [](const HttpResponse& response) {
        // A reply that is not an object and one without meta are refused with the same text, so a
        // caller cannot tell them apart. In syncMessages() the first case is a shape error
        // instead.
        if (!response.data.isObject()) {
            throw RefusedReply{QString::fromLatin1(unexpectedPinnedSyncResponse)};
        }
        MessageSyncResponseModel page =
            MessageSyncResponseModel::fromJson(response.data.toObject());
        if (!page.hasMeta) {
            throw RefusedReply{QString::fromLatin1(unexpectedPinnedSyncResponse)};
        }
        return page;
    };
    // Logs through kMessageCall, so a success writes no line of its own and a caught error is not
    // kept.
    QCoro::Task<Result<MessageSyncResponseModel>> call = remoteCall<MessageSyncResponseModel>(
        kMessageCall, QStringLiteral("syncing pinned messages of ") + slug, std::move(send),
        statusOk, syncPinnedFailed, std::move(read));
    Result<MessageSyncResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<PinnedMessagesCheckResponseModel>>
MessageRemoteDataSourceImpl::checkPinnedMessages(std::optional<QString> since, QString slug) {
    RemoteSend send = [this, slug, since] {
        return get(QStringLiteral("/message/pinned-list/check"), checkQuery(slug, since));
    };
    // Only the outer shape is tested here. What the fields must look like is left to fromJson(),
    // and an exception from there is raised within the same call.
    RemoteRead<PinnedMessagesCheckResponseModel> read = [](const HttpResponse& response) {
        if (!response.data.isObject()) {
            throw RefusedReply{QString::fromLatin1(unexpectedPinnedCheckResponse)};
        }
        return PinnedMessagesCheckResponseModel::fromJson(response.data.toObject());
    };
    QCoro::Task<Result<PinnedMessagesCheckResponseModel>> call =
        remoteCall<PinnedMessagesCheckResponseModel>(
            kMessageCall, QStringLiteral("checking pinned messages of ") + slug, std::move(send),
            statusOk, checkPinnedFailed, std::move(read));
    Result<PinnedMessagesCheckResponseModel> result = co_await call;
    co_return result;
}

// ---- One message ----

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::getMessageDetail(QString messageId) {
    kMessageLog(QStringLiteral("Fetching message detail: ") + messageId);
    // deleteMessage() uses this same path with the DELETE verb, so a change to messageDetail()
    // affects both reading and deleting.
    RemoteSend send = [this, messageId] { return get(ApiConstants::messageDetail(messageId)); };
    QCoro::Task<Result<ChatMessageModel>> call = remoteCall<ChatMessageModel>(
        kMessageReadCall, QStringLiteral("fetching message detail ") + messageId, std::move(send),
        statusOk, fetchDetailFailed, readMessage);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

// Differs from getMessageDetail() only in its path and its texts. The reply is read as a complete
// message in both, so a caller can treat the two results alike.
QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::seeMoreMessage(QString messageId) {
    RemoteSend send = [this, messageId] { return get(ApiConstants::messageSeeMore(messageId)); };
    QCoro::Task<Result<ChatMessageModel>> call = remoteCall<ChatMessageModel>(
        kMessageReadCall, QStringLiteral("fetching full message ") + messageId, std::move(send),
        statusOk, seeMoreFailed, readMessage);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<BuzzResultModel>> MessageRemoteDataSourceImpl::buzzMessage(QString messageId,
                                                                              QStringList userIds) {
    // The users go into the body as a list, and an empty list is sent as an empty array, without
    // being stopped here.
    RemoteSend send = [this, messageId, userIds] {
        return post(ApiConstants::messageBuzz(messageId),
                    QJsonObject{{QStringLiteral("user_ids"), jsonList(userIds)}});
    };
    // The reply goes to the model as it came, without the object test that other readers make, so
    // the model decides what a list or null means. The message id comes from the request, which is
    // why the lambda captures it.
    RemoteRead<BuzzResultModel> read = [messageId](const HttpResponse& response) {
        return BuzzResultModel::fromJson(response.data, messageId);
    };
    QCoro::Task<Result<BuzzResultModel>> call = remoteCall<BuzzResultModel>(
        kMessageReadCall, QStringLiteral("buzzing message ") + messageId, std::move(send),
        statusOkOrCreated, buzzFailed, std::move(read));
    Result<BuzzResultModel> result = co_await call;
    co_return result;
}

// The reaction key comes first and the message id second, the reverse of removeReaction(), which
// starts with the message id. Both are plain strings, so swapped arguments still compile.
QCoro::Task<Result<ChatMessageModel>> MessageRemoteDataSourceImpl::reactMessage(QString reactionKey,
                                                                                QString messageId) {
    RemoteSend send = [this, messageId, reactionKey] {
        return post(ApiConstants::messageReact(messageId),
                    QJsonObject{{QStringLiteral("type"), reactionKey}});
    };
    QCoro::Task<Result<ChatMessageModel>> call = remoteCall<ChatMessageModel>(
        kMessageReadCall, QStringLiteral("reacting to message ") + messageId, std::move(send),
        statusOkOrCreated, reactFailed, readMessage);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::removeReaction(QString messageId, QString reactionId) {
    // Removal names the reaction by its id in the path, not by the key sent when reacting. The
    // caller therefore needs the id of the stored reaction.
    RemoteSend send = [this, messageId, reactionId] {
        return deleteRequest(ApiConstants::messageReactRemove(messageId, reactionId));
    };
    QCoro::Task<Result<ChatMessageModel>> call = remoteCall<ChatMessageModel>(
        kMessageReadCall, QStringLiteral("removing reaction of ") + messageId, std::move(send),
        statusOkOrCreated, removeReactionFailed, readMessage);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::deleteMessage(QString messageId) {
    RemoteSend send = [this, messageId] {
        return deleteRequest(ApiConstants::messageDetail(messageId));
    };
    // A delete may be answered without a body, so the accepted statuses include the no-content one
    // and the reader never looks at the reply. The value is true for each success.
    QCoro::Task<Result<bool>> call = remoteCall<bool>(
        kMessageReadCall, QStringLiteral("deleting message ") + messageId, std::move(send),
        statusOkCreatedOrNoContent, deleteMessageFailed, [](const HttpResponse&) { return true; });
    Result<bool> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::forwardMessage(QString messageId, QString targetSlug) {
    // The slug names the conversation that receives the copy, not the one the message comes from.
    // The source is known only through the message id in the path.
    RemoteSend send = [this, messageId, targetSlug] {
        return post(ApiConstants::messageForward(messageId),
                    QJsonObject{{QStringLiteral("slug"), targetSlug}});
    };
    QCoro::Task<Result<ChatMessageModel>> call = remoteCall<ChatMessageModel>(
        kMessageReadCall, QStringLiteral("forwarding message ") + messageId, std::move(send),
        statusOkOrCreated, forwardFailed, readMessage);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

// Returns the ids found in the reply's rows, not the ids that were asked for. Rows without a
// usable id are skipped, so the list may be shorter than the request.
QCoro::Task<Result<QStringList>>
MessageRemoteDataSourceImpl::forwardMessagesBulk(QStringList messageIds, QString targetSlug) {
    RemoteSend send = [this, messageIds, targetSlug] {
        return post(QStringLiteral("/message/forward-bulk"),
                    QJsonObject{{QStringLiteral("slug"), targetSlug},
                                {QStringLiteral("message_ids"), jsonList(messageIds)}});
    };
    RemoteRead<QStringList> read = [](const HttpResponse& response) {
        QStringList ids;
        // Each step of this chain gives an empty value for a wrong type, so a reply without a
        // "data" list ends as a success with no ids, not as a failure. For rows with id "a", with
        // an empty id and a bare 5, the result is just "a".
        for (const QJsonValue& row : response.data.toObject().value(kData).toArray()) {
            if (!row.isObject()) {
                continue;
            }
            const QString id =
                json_fields::looseText(row.toObject(), QStringLiteral("id")).value_or(QString());
            if (!id.isEmpty()) {
                ids.append(id);
            }
        }
        return ids;
    };
    QCoro::Task<Result<QStringList>> call = remoteCall<QStringList>(
        kMessageReadCall, QStringLiteral("forwarding messages"), std::move(send), statusOkOrCreated,
        forwardBulkFailed, std::move(read));
    Result<QStringList> result = co_await call;
    co_return result;
}

// Gives the ids to treat as deleted. The reply decides when it lists them; otherwise the requested
// ids stand in, which is why the reader captures them.
QCoro::Task<Result<QStringList>>
MessageRemoteDataSourceImpl::deleteMessagesBulk(QStringList messageIds) {
    RemoteSend send = [this, messageIds] {
        return post(QStringLiteral("/message/delete-bulk"),
                    QJsonObject{{QStringLiteral("message_ids"), jsonList(messageIds)}});
    };
    RemoteRead<QStringList> read = [messageIds](const HttpResponse& response) {
        const QJsonValue deleted = response.data.toObject().value(QLatin1String("deleted_ids"));
        // This also covers a reply without a body, whose lookup finds nothing. An empty
        // deleted_ids list is different: it is a list, so the result is empty and none of the
        // requested ids is reported as deleted.
        if (!deleted.isArray()) {
            return messageIds;
        }
        QStringList ids;
        for (const QJsonValue& id : deleted.toArray()) {
            // Only text entries count. If "a", "b" and "c" were requested and the reply lists "a"
            // and the number 7, the result is "a" alone.
            if (id.isString()) {
                ids.append(id.toString());
            }
        }
        return ids;
    };
    QCoro::Task<Result<QStringList>> call = remoteCall<QStringList>(
        kMessageReadCall, QStringLiteral("deleting messages"), std::move(send),
        statusOkCreatedOrNoContent, deleteBulkFailed, std::move(read));
    Result<QStringList> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::autoDelete(QString messageId) {
    // Addresses the auto-delete path of the message, while deleteMessage() uses the plain message
    // path. startAutoDelete() below has its own path and posts.
    RemoteSend send = [this, messageId] {
        return deleteRequest(ApiConstants::messageAutoDelete(messageId));
    };
    QCoro::Task<Result<bool>> call = remoteCall<bool>(
        kMessageReadCall, QStringLiteral("auto-deleting message ") + messageId, std::move(send),
        statusOkOrCreated, autoDeleteFailed, [](const HttpResponse&) { return true; });
    Result<bool> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::startAutoDelete(QString messageId) {
    // Carries nothing but the message id in the path. The duration is not part of this request; in
    // this class it is sent with the message itself, as auto_delete_seconds.
    RemoteSend send = [this, messageId] {
        return post(ApiConstants::messageAutoDeleteStart(messageId));
    };
    QCoro::Task<Result<bool>> call = remoteCall<bool>(
        kMessageReadCall, QStringLiteral("starting the auto-delete clock of ") + messageId,
        std::move(send), statusOkOrCreated, startAutoDeleteFailed,
        [](const HttpResponse&) { return true; });
    Result<bool> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<EditLogEntry>>>
MessageRemoteDataSourceImpl::getEditLogs(QString messageId) {
    RemoteSend send = [this, messageId] { return get(ApiConstants::messageEditLogs(messageId)); };
    // Runs once the reply is in: it keeps the clock, not the data source.
    RemoteRead<QList<EditLogEntry>> read = [&time = time_](const HttpResponse& response) {
        // The clock is read once before the loop, so the rows of one reply all get the same time.
        // Reading it per row could give entries of one answer slightly different times.
        const QDateTime now = time.now();
        QList<EditLogEntry> entries;
        for (const QJsonValue& row : listRows(response.data)) {
            // Each row goes to the parser whatever its type, so an odd row is not skipped here and
            // an exception from the parser ends the whole read.
            entries.append(editLogEntryFromJson(row, now));
        }
        return entries;
    };
    QCoro::Task<Result<QList<EditLogEntry>>> call = remoteCall<QList<EditLogEntry>>(
        kMessageReadCall, QStringLiteral("fetching edit logs of ") + messageId, std::move(send),
        statusOk, editLogsFailed, std::move(read));
    Result<QList<EditLogEntry>> result = co_await call;
    co_return result;
}

// ---- Comments ----

QCoro::Task<Result<CommentResponseModel>>
MessageRemoteDataSourceImpl::createComment(QString content, QString messageId, QString slug) {
    QString path;
    // Guarded for the same reason as in editMessage(): the path is needed before remoteCall is
    // entered, so nothing else would turn an exception into a Failure.
    try {
        path = ApiConstants::messageComments(messageId);
    } catch (...) {
        co_return caughtFailure(kMessageCall, QStringLiteral("creating comment"));
    }
    // Path, content and slug are copied in, so a repeated attempt posts the same comment to the
    // same place. The token is tested first, and only then is createCommentOnce() reached through
    // `this`.
    std::function<QCoro::Task<Result<CommentResponseModel>>()> attempt =
        [this, alive = lifetime_.token(), path, content,
         slug]() -> QCoro::Task<Result<CommentResponseModel>> {
        // A retry starts after a wait, when the data source may be gone.
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
        QCoro::Task<Result<CommentResponseModel>> once = createCommentOnce(path, content, slug);
        Result<CommentResponseModel> result = co_await once;
        co_return result;
    };
    QCoro::Task<Result<CommentResponseModel>> retried =
        retryWhileUploadSettling<CommentResponseModel>(std::move(attempt), path, time_, draw_);
    Result<CommentResponseModel> result = co_await retried;
    co_return result;
}

// One attempt, without waiting or repeating. It takes the finished path from createComment(), so
// the request and the retry helper work with the same one.
QCoro::Task<Result<CommentResponseModel>>
MessageRemoteDataSourceImpl::createCommentOnce(QString path, QString content, QString slug) {
    RemoteSend send = [this, path, content, slug] {
        return post(path, QJsonObject{{QStringLiteral("slug"), slug},
                                      {QStringLiteral("content"), content}});
    };
    // Runs once the reply is in: it keeps the clock, not the data source.
    RemoteRead<CommentResponseModel> read = [&time = time_](const HttpResponse& response) {
        // The time is taken while the reply is read, not when the comment was sent, so a later
        // attempt uses a later time.
        return CommentResponseModel::fromReply(requireObject(response.data, "the comment reply"),
                                               time.now());
    };
    QCoro::Task<Result<CommentResponseModel>> call = remoteCall<CommentResponseModel>(
        kMessageReadCall, QStringLiteral("creating comment"), std::move(send), statusOkOrCreated,
        createCommentFailed, std::move(read));
    Result<CommentResponseModel> result = co_await call;
    co_return result;
}

// The comment id comes first here, but the path helper below takes the message id first. All three
// parameters are strings, so a mix-up compiles and would address the wrong thing.
QCoro::Task<Result<CommentResponseModel>>
MessageRemoteDataSourceImpl::editComment(QString commentId, QString content, QString messageId) {
    RemoteSend send = [this, commentId, content, messageId] {
        // deleteComment() uses this same path with the DELETE verb. The new text is the whole
        // body; the slug that createCommentOnce() sends is not part of an edit.
        return post(ApiConstants::messageComment(messageId, commentId),
                    QJsonObject{{QStringLiteral("content"), content}});
    };
    // Runs once the reply is in: it keeps the clock, not the data source.
    RemoteRead<CommentResponseModel> read = [&time = time_](const HttpResponse& response) {
        return CommentResponseModel::fromReply(requireObject(response.data, "the comment reply"),
                                               time.now());
    };
    QCoro::Task<Result<CommentResponseModel>> call = remoteCall<CommentResponseModel>(
        kMessageReadCall, QStringLiteral("editing comment ") + commentId, std::move(send),
        statusOkOrCreated, editCommentFailed, std::move(read));
    Result<CommentResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CommentResponseModel>>
MessageRemoteDataSourceImpl::reactComment(QString commentId, QString messageId,
                                          QString reactionKey) {
    // The reaction key goes into the body under "type", as it does for messages in reactMessage().
    // The reply is read as a comment, so the caller gets the comment back and not just the
    // reaction.
    RemoteSend send = [this, commentId, messageId, reactionKey] {
        return post(ApiConstants::messageCommentReact(messageId, commentId),
                    QJsonObject{{QStringLiteral("type"), reactionKey}});
    };
    // Runs once the reply is in: it keeps the clock, not the data source.
    RemoteRead<CommentResponseModel> read = [&time = time_](const HttpResponse& response) {
        return CommentResponseModel::fromReply(requireObject(response.data, "the comment reply"),
                                               time.now());
    };
    QCoro::Task<Result<CommentResponseModel>> call = remoteCall<CommentResponseModel>(
        kMessageReadCall, QStringLiteral("reacting to comment ") + commentId, std::move(send),
        statusOkOrCreated, reactCommentFailed, std::move(read));
    Result<CommentResponseModel> result = co_await call;
    co_return result;
}

// Has three outcomes: a Failure, a success with the updated comment, and a success without one.
// The last still means that the request was accepted, so callers must not take the empty optional
// for an error.
QCoro::Task<Result<std::optional<CommentResponseModel>>>
MessageRemoteDataSourceImpl::removeCommentReact(QString commentId, QString messageId,
                                                QString reactionId) {
    // The path is built from message, comment and reaction, in that order, while the method takes
    // the comment id first. Keep the order here when the parameters change.
    RemoteSend send = [this, commentId, messageId, reactionId] {
        return deleteRequest(
            ApiConstants::messageCommentReactRemove(messageId, commentId, reactionId));
    };
    // Runs once the reply is in: it keeps the clock, not the data source.
    RemoteRead<std::optional<CommentResponseModel>> read =
        [&time = time_](const HttpResponse& response) -> std::optional<CommentResponseModel> {
        // A 204 carries no comment; the caller reloads the thread.
        if (response.statusCode == 204 || json_fields::isMissing(response.data) ||
            response.data == QJsonValue(QString())) {
            // Has to be decided before requireObject() runs, which would throw on a missing body
            // and turn an accepted removal into a failure.
            return std::nullopt;
        }
        return CommentResponseModel::fromReply(requireObject(response.data, "the comment reply"),
                                               time.now());
    };
    // The accepted statuses must go on including the no-content one. Without it such a reply would
    // be refused by its status and the branch for it in the reader would not be reached.
    QCoro::Task<Result<std::optional<CommentResponseModel>>> call =
        remoteCall<std::optional<CommentResponseModel>>(
            kMessageReadCall, QStringLiteral("removing comment reaction of ") + commentId,
            std::move(send), statusOkCreatedOrNoContent, removeCommentReactFailed, std::move(read));
    Result<std::optional<CommentResponseModel>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::deleteComment(QString commentId,
                                                                     QString messageId) {
    // The ids are handed to the path helper message first, the reverse of this method's
    // parameters.
    RemoteSend send = [this, commentId, messageId] {
        return deleteRequest(ApiConstants::messageComment(messageId, commentId));
    };
    QCoro::Task<Result<bool>> call = remoteCall<bool>(
        kMessageReadCall, QStringLiteral("deleting comment ") + commentId, std::move(send),
        statusOkCreatedOrNoContent, deleteCommentFailed, [](const HttpResponse&) { return true; });
    Result<bool> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<CommentResponseModel>>>
MessageRemoteDataSourceImpl::getComments(QString messageId, QString slug) {
    RemoteSend send = [this, messageId, slug] {
        return get(ApiConstants::messageComments(messageId),
                   QVariantMap{{QStringLiteral("slug"), slug}});
    };
    // Runs once the reply is in: it keeps the clock, not the data source.
    RemoteRead<QList<CommentResponseModel>> read = [&time = time_](const HttpResponse& response) {
        // Read once for the whole reply, as in getEditLogs(), so the comments of one answer share
        // the same time.
        const QDateTime now = time.now();
        QList<CommentResponseModel> comments;
        for (const QJsonValue& row : listRows(response.data)) {
            // Rows are passed on unfiltered, whatever their type, and fromRow() has to deal with
            // one that is not an object. getMentionableUsers() below filters such rows out itself.
            comments.append(CommentResponseModel::fromRow(row, now));
        }
        return comments;
    };
    QCoro::Task<Result<QList<CommentResponseModel>>> call = remoteCall<QList<CommentResponseModel>>(
        kMessageReadCall, QStringLiteral("fetching comments of ") + messageId, std::move(send),
        statusOk, fetchCommentsFailed, std::move(read));
    Result<QList<CommentResponseModel>> result = co_await call;
    co_return result;
}

// ---- Mentionable members ----

QCoro::Task<Result<QList<MentionableUserModel>>>
MessageRemoteDataSourceImpl::getMentionableUsers(QString slug) {
    RemoteSend send = [this, slug] { return get(conversationPath(slug, "/mentionable-users")); };
    // A reply of an unknown shape has no rows for listRows(), so it ends as a success with an
    // empty list. The sync and check of the same members refuse a reply that is not an object.
    RemoteRead<QList<MentionableUserModel>> read = [](const HttpResponse& response) {
        QList<MentionableUserModel> users;
        for (const QJsonValue& row : listRows(response.data)) {
            // A row that is not an object is left out, so one odd row does not cost the caller the
            // other members.
            if (row.isObject()) {
                users.append(MentionableUserModel::fromJson(row.toObject()));
            }
        }
        return users;
    };
    QCoro::Task<Result<QList<MentionableUserModel>>> call = remoteCall<QList<MentionableUserModel>>(
        kMessageReadCall, QStringLiteral("fetching mentionable users of ") + slug, std::move(send),
        statusOk, fetchMentionableFailed, std::move(read));
    Result<QList<MentionableUserModel>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<MentionableUsersSyncResponseModel>>
MessageRemoteDataSourceImpl::syncMentionableUsers(std::optional<QString> sinceId, QString slug,
                                                  std::optional<QString> since) {
    // Built apart from syncQuery(), with other rules: the slug is in the path, the size is called
    // per_page, and an unset `since` is left out instead of being sent as null. An empty `since`
    // is still sent, but an empty `sinceId` is not.
    QVariantMap query{{QStringLiteral("per_page"), mentionableSyncPerPage}};
    if (since) {
        query.insert(QStringLiteral("since"), *since);
    }
    if (sinceId && !sinceId->isEmpty()) {
        query.insert(QStringLiteral("since_id"), *sinceId);
    }
    // The query is captured by copy and is complete by now; a key inserted after this line would
    // not be sent.
    RemoteSend send = [this, slug, query] {
        return get(conversationPath(slug, "/mentionable-users/sync"), query);
    };
    RemoteRead<MentionableUsersSyncResponseModel> read = [](const HttpResponse& response) {
        // Checks only that the reply is an object. Unlike the message syncs, it does not look for
        // meta here.
        if (!response.data.isObject()) {
            throw RefusedReply{QString::fromLatin1(unexpectedMentionableSyncResponse)};
        }
        return MentionableUsersSyncResponseModel::fromJson(response.data.toObject());
    };
    QCoro::Task<Result<MentionableUsersSyncResponseModel>> call =
        remoteCall<MentionableUsersSyncResponseModel>(
            kMessageCall, QStringLiteral("syncing mentionable users of ") + slug, std::move(send),
            statusOk, syncMentionableFailed, std::move(read));
    Result<MentionableUsersSyncResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<MentionableUsersCheckResponseModel>>
MessageRemoteDataSourceImpl::checkMentionableUsers(std::optional<QString> since, QString slug) {
    // Here `since` stays in the query as null when it is unset, in contrast to the sync above,
    // which leaves it out.
    RemoteSend send = [this, slug, since] {
        return get(conversationPath(slug, "/mentionable-users/check"),
                   QVariantMap{{QStringLiteral("since"), optionalText(since)}});
    };
    RemoteRead<MentionableUsersCheckResponseModel> read = [](const HttpResponse& response) {
        if (!response.data.isObject()) {
            throw RefusedReply{QString::fromLatin1(unexpectedMentionableCheckResponse)};
        }
        return MentionableUsersCheckResponseModel::fromJson(response.data.toObject());
    };
    QCoro::Task<Result<MentionableUsersCheckResponseModel>> call =
        remoteCall<MentionableUsersCheckResponseModel>(
            kMessageCall, QStringLiteral("checking mentionable users of ") + slug, std::move(send),
            statusOk, checkMentionableFailed, std::move(read));
    Result<MentionableUsersCheckResponseModel> result = co_await call;
    co_return result;
}

// ---- Background catch-up: these raise ----

QCoro::Task<MessageListResponse>
MessageRemoteDataSourceImpl::fetchNewestMessagePageForBackground(QString slug) {
    // Page and size are fixed, so this fetches just the first page of the conversation. Errors
    // from the request are not caught and reach the caller next to the format error raised below,
    // so the caller has to handle both.
    const QVariantMap query{{QStringLiteral("slug"), slug},
                            {QStringLiteral("page"), 1},
                            {QStringLiteral("per_page"), backgroundPerPage}};
    QCoro::Task<HttpResponse> request = get(QStringLiteral("/message/list"), query, pageOptions());
    const HttpResponse response = co_await request;
    // Stricter than getMessageList(), which accepts a bare list, a single message or an object
    // without "data". Only an object with a "data" list passes, so an odd reply cannot be mistaken
    // for an empty conversation.
    if (!statusOk(response.statusCode) || !response.data.isObject() ||
        !response.data.toObject().value(kData).isArray()) {
        raiseFormat("message list", response.statusCode);
    }
    // After the test above, readListPage() can only take its branch for a list under "data". It
    // may still throw there, for example when last_seen is neither missing nor an object.
    QCoro::Task<MessageListResponse> reading = readListPage(response.data, backgroundPerPage, 1);
    MessageListResponse page = co_await reading;
    co_return page;
}

QCoro::Task<MessageCheckResponseModel>
MessageRemoteDataSourceImpl::fetchMessageCheckForBackground(std::optional<QString> since,
                                                            QString slug) {
    // Sends the same request as checkMessages(), but outside remoteCall: there is no Result and no
    // log line from here, and an exception goes straight to the caller.
    QCoro::Task<HttpResponse> request =
        get(QStringLiteral("/message/check"), checkQuery(slug, since));
    const HttpResponse response = co_await request;
    if (!statusOk(response.statusCode) || !response.data.isObject()) {
        raiseFormat("message check", response.statusCode);
    }
    co_return MessageCheckResponseModel::fromJson(response.data.toObject());
}

QCoro::Task<MessageSyncResponseModel>
MessageRemoteDataSourceImpl::fetchMessageSyncPageForBackground(int limit,
                                                               std::optional<QString> sinceId,
                                                               QString slug,
                                                               std::optional<QString> since) {
    QCoro::Task<HttpResponse> request =
        get(QStringLiteral("/message/sync"), syncQuery(slug, limit, since, sinceId), pageOptions());
    const HttpResponse response = co_await request;
    // The status is tested first, then the shape, and last whether the envelope has any meta.
    // Empty meta is raised as a format error, in line with syncMessages(), which refuses a page
    // without it.
    if (!statusOk(response.statusCode) || !response.data.isObject() ||
        ApiEnvelope::meta(response.data).isEmpty()) {
        raiseFormat("message sync", response.statusCode);
    }
    // Kept in a local because it is used twice: once to take out the rows and again for the rest
    // of the page.
    const QJsonObject reply = response.data.toObject();
    // The rows are parsed by the awaited batch parser and then handed to fromJson() with the
    // reply. syncMessages() instead leaves the rows to the one-argument fromJson(), as its reader
    // cannot await.
    QCoro::Task<QList<ChatMessageModel>> parsing =
        parseMessageModelBatch(MessageSyncResponseModel::rowObjects(reply));
    QList<ChatMessageModel> rows = co_await parsing;
    // The rows are moved in and must not be used afterwards. The reply is still needed for the
    // fields beside the rows.
    co_return MessageSyncResponseModel::fromJson(reply, std::move(rows));
}

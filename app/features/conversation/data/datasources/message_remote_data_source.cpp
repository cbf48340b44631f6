#include "features/conversation/data/datasources/message_remote_data_source.h"

#include "core/logging/exception_text.h"

#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "features/company/domain/json_fields.h"
#include "features/conversation/data/models/edit_log_entry_model.h"
#include "features/conversation/data/models/parse_message_model_batch.h"
#include "framework/async/time_source.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

using Send = std::function<QCoro::Task<HttpResponse>()>;

const QString kData = QStringLiteral("data");

void logRemoteLine(const QString& text) {
    devLog(text, QStringLiteral("MessageRemoteDataSource"));
}

// Every caught error becomes ExceptionHandler's text; only the sync page keeps the error,
// for the page sizer.
Failure caughtFailure(const QString& label, bool keepError = false) {
    const std::exception_ptr error = std::current_exception();
    logRemoteLine(QStringLiteral("Error ") + label + QStringLiteral(": ") + exceptionText(error));
    return Failure{ExceptionHandler::handleException(error), keepError ? error : nullptr};
}

Failure refusedStatus(const QString& label, int status, const char* text) {
    logRemoteLine(QStringLiteral("Error ") + label + QStringLiteral(": status ") +
                  QString::number(status));
    return Failure{QString::fromLatin1(text)};
}

bool acceptsGet(int status) {
    return status == 200;
}

bool acceptsPost(int status) {
    return status == 200 || status == 201;
}

bool acceptsDelete(int status) {
    return status == 200 || status == 201 || status == 204;
}

QJsonObject requireObject(const QJsonValue& reply, const char* what) {
    if (!reply.isObject()) {
        throw JsonShapeError(std::string(what) + " is not an object");
    }
    return reply.toObject();
}

QVariant optionalText(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant();
}

QJsonArray jsonList(const QStringList& values) {
    return QJsonArray::fromStringList(values);
}

QString conversationPath(const QString& slug, const char* tail) {
    return QStringLiteral("/conversation/") + ApiConstants::encodeSegment(slug) +
           QLatin1String(tail);
}

// The rows of a reply that is a list or an object with a "data" list; none otherwise.
QJsonArray listRows(const QJsonValue& reply) {
    if (reply.isArray()) {
        return reply.toArray();
    }
    const QJsonValue data = reply.toObject().value(kData);
    return data.isArray() ? data.toArray() : QJsonArray();
}

// One call whose reply is read on the spot: a status the call does not accept gives
// `refusedText`, anything thrown the handler's message.
template <class T>
QCoro::Task<Result<T>> runCall(Send send, bool (*accepts)(int), const char* refusedText,
                               std::function<T(const HttpResponse&)> read, QString label) {
    try {
        QCoro::Task<HttpResponse> request = send();
        const HttpResponse response = co_await request;
        if (!accepts(response.statusCode)) {
            co_return refusedStatus(label, response.statusCode, refusedText);
        }
        T value = read(response);
        logRemoteLine(label + QStringLiteral(" succeeded"));
        co_return Success<T>{std::move(value)};
    } catch (...) {
        co_return caughtFailure(label);
    }
}

ChatMessageModel readMessage(const HttpResponse& response) {
    return ChatMessageModel::fromJson(requireObject(response.data, "the message reply"));
}

// A page of the message list or search; see the reply shapes the server uses.
QCoro::Task<MessageListResponse> readListPage(QJsonValue reply, qint64 perPage, qint64 page) {
    MessageListResponse result;
    result.meta = MessageListResponse::singlePageMeta();
    if (reply.isObject()) {
        const QJsonObject object = reply.toObject();
        const QJsonValue data = object.value(kData);
        if (data.isArray()) {
            QCoro::Task<QList<ChatMessageModel>> parsing = parseMessageModelBatch(data.toArray());
            result.messages = co_await parsing;
            result.meta = PageMeta::from(reply, perPage, page, result.messages.size());
            const QJsonValue lastSeen = object.value(QLatin1String("last_seen"));
            if (lastSeen.isObject()) {
                result.lastSeen = LastSeenModel::fromJson(lastSeen.toObject());
            } else if (!json_fields::isMissing(lastSeen)) {
                throw JsonShapeError("last_seen is not an object");
            }
        } else if (!json_fields::isMissing(data)) {
            result.messages.append(ChatMessageModel::fromJson(object));
        }
    } else if (reply.isArray()) {
        QCoro::Task<QList<ChatMessageModel>> parsing = parseMessageModelBatch(reply.toArray());
        result.messages = co_await parsing;
    }
    co_return result;
}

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

QVariantMap checkQuery(const QString& slug, const std::optional<QString>& since) {
    return {{QStringLiteral("slug"), slug}, {QStringLiteral("since"), optionalText(since)}};
}

HttpCallOptions pageOptions() {
    HttpCallOptions options;
    options.receiveTimeoutMs = MessageRemoteDataSourceImpl::pageReceiveTimeoutMs;
    return options;
}

[[noreturn]] void raiseFormat(const char* what, int status) {
    throw MessageReplyFormatError(std::string(what) + ": status " + std::to_string(status));
}

} // namespace

MessageRemoteDataSourceImpl::MessageRemoteDataSourceImpl(BaseAPIService& service, TimeSource& time,
                                                         RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

// ---- Lists, check and sync ----

QCoro::Task<Result<MessageListResponse>>
MessageRemoteDataSourceImpl::getMessageList(MessageListQuery query) {
    const QString label =
        query.search ? QStringLiteral("searching messages") : QStringLiteral("fetching messages");
    try {
        const int perPage = query.perPage.value_or(defaultPerPage);
        QVariantMap parameters;
        if (query.slug) {
            parameters.insert(QStringLiteral("slug"), *query.slug);
        }
        if (query.messageId && !query.messageId->isEmpty()) {
            parameters.insert(QStringLiteral("message_id"), *query.messageId);
        } else if (query.page) {
            parameters.insert(QStringLiteral("page"), *query.page);
        }
        parameters.insert(QStringLiteral("per_page"), perPage);
        if (query.content && !query.content->isEmpty()) {
            parameters.insert(QStringLiteral("content"), *query.content);
        }
        if (!query.types.isEmpty()) {
            parameters.insert(QStringLiteral("type[]"), query.types);
        }
        if (query.fileName && !query.fileName->isEmpty()) {
            parameters.insert(QStringLiteral("file_name"), *query.fileName);
        }
        if (query.link) {
            parameters.insert(QStringLiteral("link"), *query.link);
        }
        const QString path =
            query.search ? QStringLiteral("/message/search") : QStringLiteral("/message/list");
        logRemoteLine(QStringLiteral("Fetching messages: ") + query.slug.value_or(QString()));
        QCoro::Task<HttpResponse> request = get(path, parameters, pageOptions());
        const HttpResponse response = co_await request;
        if (!acceptsGet(response.statusCode)) {
            co_return refusedStatus(label, response.statusCode, fetchMessagesFailed);
        }
        QCoro::Task<MessageListResponse> reading =
            readListPage(response.data, perPage, query.page.value_or(1));
        MessageListResponse page = co_await reading;
        logRemoteLine(QStringLiteral("Fetched messages: ") + QString::number(page.messages.size()));
        co_return Success<MessageListResponse>{std::move(page)};
    } catch (...) {
        co_return caughtFailure(label);
    }
}

QCoro::Task<Result<MessageSyncResponseModel>>
MessageRemoteDataSourceImpl::syncMessages(int limit, std::optional<QString> sinceId, QString slug,
                                          std::optional<QString> since) {
    const QString label = QStringLiteral("syncing messages of ") + slug;
    try {
        QCoro::Task<HttpResponse> request = get(
            QStringLiteral("/message/sync"), syncQuery(slug, limit, since, sinceId), pageOptions());
        const HttpResponse response = co_await request;
        if (!acceptsGet(response.statusCode)) {
            co_return refusedStatus(label, response.statusCode, syncMessagesFailed);
        }
        MessageSyncResponseModel page =
            MessageSyncResponseModel::fromJson(requireObject(response.data, "the sync reply"));
        if (!page.hasMeta) {
            co_return refusedStatus(label, response.statusCode, unexpectedSyncResponse);
        }
        logRemoteLine(QStringLiteral("Synced messages: ") + QString::number(page.messages.size()));
        co_return Success<MessageSyncResponseModel>{std::move(page)};
    } catch (...) {
        co_return caughtFailure(label, true);
    }
}

QCoro::Task<Result<MessageCheckResponseModel>>
MessageRemoteDataSourceImpl::checkMessages(std::optional<QString> since, QString slug) {
    Send send = [this, slug, since] {
        return get(QStringLiteral("/message/check"), checkQuery(slug, since));
    };
    std::function<MessageCheckResponseModel(const HttpResponse&)> read =
        [](const HttpResponse& response) {
            return MessageCheckResponseModel::fromJson(
                requireObject(response.data, "the check reply"));
        };
    QCoro::Task<Result<MessageCheckResponseModel>> call =
        runCall(std::move(send), acceptsGet, checkMessagesFailed, std::move(read),
                QStringLiteral("checking messages of ") + slug);
    Result<MessageCheckResponseModel> result = co_await call;
    co_return result;
}

// ---- Send and edit ----

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::sendMessage(SendMessageRequest request) {
    std::function<QCoro::Task<Result<ChatMessageModel>>()> attempt = [this, request] {
        return sendMessageOnce(request);
    };
    QCoro::Task<Result<ChatMessageModel>> retried = retryWhileUploadSettling<ChatMessageModel>(
        std::move(attempt), QStringLiteral("/message/send"), time_, draw_);
    Result<ChatMessageModel> result = co_await retried;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::sendMessageOnce(SendMessageRequest request) {
    QJsonObject body{{QStringLiteral("slug"), request.slug},
                     {QStringLiteral("type"), request.type},
                     {QStringLiteral("message"), request.message},
                     {QStringLiteral("upload_ids"), jsonList(request.uploadIds)}};
    if (!request.spotlightUploadIds.isEmpty()) {
        body.insert(QStringLiteral("spotlight_upload_ids"), jsonList(request.spotlightUploadIds));
    }
    if (request.replyToId) {
        body.insert(QStringLiteral("reply_to_id"), *request.replyToId);
    }
    if (request.autoDeleteSeconds) {
        body.insert(QStringLiteral("auto_delete_seconds"), *request.autoDeleteSeconds);
    }
    Send send = [this, body] { return post(QStringLiteral("/message/send"), body); };
    QCoro::Task<Result<ChatMessageModel>> call =
        runCall<ChatMessageModel>(std::move(send), acceptsPost, sendMessageFailed, readMessage,
                                  QStringLiteral("sending message"));
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::editMessage(EditMessageRequest request) {
    QString path;
    try {
        path = ApiConstants::messageEdit(request.messageId);
    } catch (...) {
        co_return caughtFailure(QStringLiteral("editing message"));
    }
    std::function<QCoro::Task<Result<ChatMessageModel>>()> attempt = [this, path, request] {
        return editMessageOnce(path, request);
    };
    QCoro::Task<Result<ChatMessageModel>> retried =
        retryWhileUploadSettling<ChatMessageModel>(std::move(attempt), path, time_, draw_);
    Result<ChatMessageModel> result = co_await retried;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::editMessageOnce(QString path, EditMessageRequest request) {
    QJsonObject body{{QStringLiteral("message"), request.message}};
    if (!request.uploadIds.isEmpty()) {
        body.insert(QStringLiteral("upload_ids"), jsonList(request.uploadIds));
    }
    if (!request.removeUploadIds.isEmpty()) {
        body.insert(QStringLiteral("remove_upload_ids"), jsonList(request.removeUploadIds));
    }
    Send send = [this, path, body] { return post(path, body); };
    QCoro::Task<Result<ChatMessageModel>> call =
        runCall<ChatMessageModel>(std::move(send), acceptsPost, editMessageFailed, readMessage,
                                  QStringLiteral("editing message ") + request.messageId);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::seenMessage(QString messageId) {
    Send send = [this, messageId] { return post(ApiConstants::messageSeen(messageId)); };
    QCoro::Task<Result<bool>> call = runCall<bool>(
        std::move(send), acceptsPost, seenMessageFailed, [](const HttpResponse&) { return true; },
        QStringLiteral("marking message seen ") + messageId);
    Result<bool> result = co_await call;
    co_return result;
}

// ---- Pins ----

QCoro::Task<Result<ChatMessageModel>> MessageRemoteDataSourceImpl::pinMessage(QString messageId,
                                                                              QString slug) {
    Send send = [this, messageId, slug] {
        return post(ApiConstants::messagePin(messageId),
                    QJsonObject{{QStringLiteral("slug"), slug}});
    };
    QCoro::Task<Result<ChatMessageModel>> call =
        runCall<ChatMessageModel>(std::move(send), acceptsPost, pinMessageFailed, readMessage,
                                  QStringLiteral("pinning message ") + messageId);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>> MessageRemoteDataSourceImpl::unpinMessage(QString messageId,
                                                                                QString slug) {
    Send send = [this, messageId, slug] {
        return post(ApiConstants::messageUnpin(messageId),
                    QJsonObject{{QStringLiteral("slug"), slug}});
    };
    QCoro::Task<Result<ChatMessageModel>> call =
        runCall<ChatMessageModel>(std::move(send), acceptsPost, unpinMessageFailed, readMessage,
                                  QStringLiteral("unpinning message ") + messageId);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<MessageListResponse>>
MessageRemoteDataSourceImpl::getPinnedMessages(QString slug, int page) {
    const QString label = QStringLiteral("fetching pinned messages of ") + slug;
    try {
        const QVariantMap query{{QStringLiteral("slug"), slug},
                                {QStringLiteral("page"), page},
                                {QStringLiteral("per_page"), pinnedPerPage}};
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/message/pinned-list"), query);
        const HttpResponse response = co_await request;
        if (!acceptsGet(response.statusCode)) {
            co_return refusedStatus(label, response.statusCode, fetchPinnedFailed);
        }
        QJsonArray rows;
        if (response.data.isObject()) {
            const QJsonValue data = response.data.toObject().value(kData);
            if (data.isArray()) {
                rows = data.toArray();
            } else if (!json_fields::isMissing(data)) {
                throw JsonShapeError("the pinned list's data is not a list");
            }
        } else if (response.data.isArray()) {
            rows = response.data.toArray();
        }
        MessageListResponse result;
        QCoro::Task<QList<ChatMessageModel>> parsing = parseMessageModelBatch(rows);
        result.messages = co_await parsing;
        result.meta = PageMeta::from(response.data, pinnedPerPage, page, result.messages.size());
        co_return Success<MessageListResponse>{std::move(result)};
    } catch (...) {
        co_return caughtFailure(label);
    }
}

QCoro::Task<Result<MessageSyncResponseModel>>
MessageRemoteDataSourceImpl::syncPinnedMessages(std::optional<QString> sinceId, QString slug,
                                                std::optional<QString> since) {
    const QString label = QStringLiteral("syncing pinned messages of ") + slug;
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/message/pinned-list/sync"),
                syncQuery(slug, pinnedSyncLimit, since, sinceId), pageOptions());
        const HttpResponse response = co_await request;
        if (!acceptsGet(response.statusCode)) {
            co_return refusedStatus(label, response.statusCode, syncPinnedFailed);
        }
        if (!response.data.isObject()) {
            co_return refusedStatus(label, response.statusCode, unexpectedPinnedSyncResponse);
        }
        MessageSyncResponseModel page =
            MessageSyncResponseModel::fromJson(response.data.toObject());
        if (!page.hasMeta) {
            co_return refusedStatus(label, response.statusCode, unexpectedPinnedSyncResponse);
        }
        co_return Success<MessageSyncResponseModel>{std::move(page)};
    } catch (...) {
        co_return caughtFailure(label);
    }
}

QCoro::Task<Result<PinnedMessagesCheckResponseModel>>
MessageRemoteDataSourceImpl::checkPinnedMessages(std::optional<QString> since, QString slug) {
    const QString label = QStringLiteral("checking pinned messages of ") + slug;
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/message/pinned-list/check"), checkQuery(slug, since));
        const HttpResponse response = co_await request;
        if (!acceptsGet(response.statusCode)) {
            co_return refusedStatus(label, response.statusCode, checkPinnedFailed);
        }
        if (!response.data.isObject()) {
            co_return refusedStatus(label, response.statusCode, unexpectedPinnedCheckResponse);
        }
        co_return Success<PinnedMessagesCheckResponseModel>{
            PinnedMessagesCheckResponseModel::fromJson(response.data.toObject())};
    } catch (...) {
        co_return caughtFailure(label);
    }
}

// ---- One message ----

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::getMessageDetail(QString messageId) {
    logRemoteLine(QStringLiteral("Fetching message detail: ") + messageId);
    Send send = [this, messageId] { return get(ApiConstants::messageDetail(messageId)); };
    QCoro::Task<Result<ChatMessageModel>> call =
        runCall<ChatMessageModel>(std::move(send), acceptsGet, fetchDetailFailed, readMessage,
                                  QStringLiteral("fetching message detail ") + messageId);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::seeMoreMessage(QString messageId) {
    Send send = [this, messageId] { return get(ApiConstants::messageSeeMore(messageId)); };
    QCoro::Task<Result<ChatMessageModel>> call =
        runCall<ChatMessageModel>(std::move(send), acceptsGet, seeMoreFailed, readMessage,
                                  QStringLiteral("fetching full message ") + messageId);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<BuzzResultModel>> MessageRemoteDataSourceImpl::buzzMessage(QString messageId,
                                                                              QStringList userIds) {
    Send send = [this, messageId, userIds] {
        return post(ApiConstants::messageBuzz(messageId),
                    QJsonObject{{QStringLiteral("user_ids"), jsonList(userIds)}});
    };
    std::function<BuzzResultModel(const HttpResponse&)> read =
        [messageId](const HttpResponse& response) {
            return BuzzResultModel::fromJson(response.data, messageId);
        };
    QCoro::Task<Result<BuzzResultModel>> call =
        runCall(std::move(send), acceptsPost, buzzFailed, std::move(read),
                QStringLiteral("buzzing message ") + messageId);
    Result<BuzzResultModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>> MessageRemoteDataSourceImpl::reactMessage(QString reactionKey,
                                                                                QString messageId) {
    Send send = [this, messageId, reactionKey] {
        return post(ApiConstants::messageReact(messageId),
                    QJsonObject{{QStringLiteral("type"), reactionKey}});
    };
    QCoro::Task<Result<ChatMessageModel>> call =
        runCall<ChatMessageModel>(std::move(send), acceptsPost, reactFailed, readMessage,
                                  QStringLiteral("reacting to message ") + messageId);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::removeReaction(QString messageId, QString reactionId) {
    Send send = [this, messageId, reactionId] {
        return deleteRequest(ApiConstants::messageReactRemove(messageId, reactionId));
    };
    QCoro::Task<Result<ChatMessageModel>> call =
        runCall<ChatMessageModel>(std::move(send), acceptsPost, removeReactionFailed, readMessage,
                                  QStringLiteral("removing reaction of ") + messageId);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::deleteMessage(QString messageId) {
    Send send = [this, messageId] { return deleteRequest(ApiConstants::messageDetail(messageId)); };
    QCoro::Task<Result<bool>> call = runCall<bool>(
        std::move(send), acceptsDelete, deleteMessageFailed,
        [](const HttpResponse&) { return true; }, QStringLiteral("deleting message ") + messageId);
    Result<bool> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::forwardMessage(QString messageId, QString targetSlug) {
    Send send = [this, messageId, targetSlug] {
        return post(ApiConstants::messageForward(messageId),
                    QJsonObject{{QStringLiteral("slug"), targetSlug}});
    };
    QCoro::Task<Result<ChatMessageModel>> call =
        runCall<ChatMessageModel>(std::move(send), acceptsPost, forwardFailed, readMessage,
                                  QStringLiteral("forwarding message ") + messageId);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QStringList>>
MessageRemoteDataSourceImpl::forwardMessagesBulk(QStringList messageIds, QString targetSlug) {
    Send send = [this, messageIds, targetSlug] {
        return post(QStringLiteral("/message/forward-bulk"),
                    QJsonObject{{QStringLiteral("slug"), targetSlug},
                                {QStringLiteral("message_ids"), jsonList(messageIds)}});
    };
    std::function<QStringList(const HttpResponse&)> read = [](const HttpResponse& response) {
        QStringList ids;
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
    QCoro::Task<Result<QStringList>> call =
        runCall(std::move(send), acceptsPost, forwardBulkFailed, std::move(read),
                QStringLiteral("forwarding messages"));
    Result<QStringList> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QStringList>>
MessageRemoteDataSourceImpl::deleteMessagesBulk(QStringList messageIds) {
    Send send = [this, messageIds] {
        return post(QStringLiteral("/message/delete-bulk"),
                    QJsonObject{{QStringLiteral("message_ids"), jsonList(messageIds)}});
    };
    std::function<QStringList(const HttpResponse&)> read =
        [messageIds](const HttpResponse& response) {
            const QJsonValue deleted = response.data.toObject().value(QLatin1String("deleted_ids"));
            if (!deleted.isArray()) {
                return messageIds;
            }
            QStringList ids;
            for (const QJsonValue& id : deleted.toArray()) {
                if (id.isString()) {
                    ids.append(id.toString());
                }
            }
            return ids;
        };
    QCoro::Task<Result<QStringList>> call =
        runCall(std::move(send), acceptsDelete, deleteBulkFailed, std::move(read),
                QStringLiteral("deleting messages"));
    Result<QStringList> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::autoDelete(QString messageId) {
    Send send = [this, messageId] {
        return deleteRequest(ApiConstants::messageAutoDelete(messageId));
    };
    QCoro::Task<Result<bool>> call = runCall<bool>(
        std::move(send), acceptsPost, autoDeleteFailed, [](const HttpResponse&) { return true; },
        QStringLiteral("auto-deleting message ") + messageId);
    Result<bool> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::startAutoDelete(QString messageId) {
    Send send = [this, messageId] { return post(ApiConstants::messageAutoDeleteStart(messageId)); };
    QCoro::Task<Result<bool>> call = runCall<bool>(
        std::move(send), acceptsPost, startAutoDeleteFailed,
        [](const HttpResponse&) { return true; },
        QStringLiteral("starting the auto-delete clock of ") + messageId);
    Result<bool> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<EditLogEntry>>>
MessageRemoteDataSourceImpl::getEditLogs(QString messageId) {
    Send send = [this, messageId] { return get(ApiConstants::messageEditLogs(messageId)); };
    std::function<QList<EditLogEntry>(const HttpResponse&)> read =
        [this](const HttpResponse& response) {
            const QDateTime now = time_.now();
            QList<EditLogEntry> entries;
            for (const QJsonValue& row : listRows(response.data)) {
                entries.append(editLogEntryFromJson(row, now));
            }
            return entries;
        };
    QCoro::Task<Result<QList<EditLogEntry>>> call =
        runCall(std::move(send), acceptsGet, editLogsFailed, std::move(read),
                QStringLiteral("fetching edit logs of ") + messageId);
    Result<QList<EditLogEntry>> result = co_await call;
    co_return result;
}

// ---- Comments ----

QCoro::Task<Result<CommentResponseModel>>
MessageRemoteDataSourceImpl::createComment(QString content, QString messageId, QString slug) {
    QString path;
    try {
        path = ApiConstants::messageComments(messageId);
    } catch (...) {
        co_return caughtFailure(QStringLiteral("creating comment"));
    }
    std::function<QCoro::Task<Result<CommentResponseModel>>()> attempt =
        [this, path, content, slug] { return createCommentOnce(path, content, slug); };
    QCoro::Task<Result<CommentResponseModel>> retried =
        retryWhileUploadSettling<CommentResponseModel>(std::move(attempt), path, time_, draw_);
    Result<CommentResponseModel> result = co_await retried;
    co_return result;
}

QCoro::Task<Result<CommentResponseModel>>
MessageRemoteDataSourceImpl::createCommentOnce(QString path, QString content, QString slug) {
    Send send = [this, path, content, slug] {
        return post(path, QJsonObject{{QStringLiteral("slug"), slug},
                                      {QStringLiteral("content"), content}});
    };
    std::function<CommentResponseModel(const HttpResponse&)> read =
        [this](const HttpResponse& response) {
            return CommentResponseModel::fromReply(
                requireObject(response.data, "the comment reply"), time_.now());
        };
    QCoro::Task<Result<CommentResponseModel>> call =
        runCall(std::move(send), acceptsPost, createCommentFailed, std::move(read),
                QStringLiteral("creating comment"));
    Result<CommentResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CommentResponseModel>>
MessageRemoteDataSourceImpl::editComment(QString commentId, QString content, QString messageId) {
    Send send = [this, commentId, content, messageId] {
        return post(ApiConstants::messageComment(messageId, commentId),
                    QJsonObject{{QStringLiteral("content"), content}});
    };
    std::function<CommentResponseModel(const HttpResponse&)> read =
        [this](const HttpResponse& response) {
            return CommentResponseModel::fromReply(
                requireObject(response.data, "the comment reply"), time_.now());
        };
    QCoro::Task<Result<CommentResponseModel>> call =
        runCall(std::move(send), acceptsPost, editCommentFailed, std::move(read),
                QStringLiteral("editing comment ") + commentId);
    Result<CommentResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CommentResponseModel>>
MessageRemoteDataSourceImpl::reactComment(QString commentId, QString messageId,
                                          QString reactionKey) {
    Send send = [this, commentId, messageId, reactionKey] {
        return post(ApiConstants::messageCommentReact(messageId, commentId),
                    QJsonObject{{QStringLiteral("type"), reactionKey}});
    };
    std::function<CommentResponseModel(const HttpResponse&)> read =
        [this](const HttpResponse& response) {
            return CommentResponseModel::fromReply(
                requireObject(response.data, "the comment reply"), time_.now());
        };
    QCoro::Task<Result<CommentResponseModel>> call =
        runCall(std::move(send), acceptsPost, reactCommentFailed, std::move(read),
                QStringLiteral("reacting to comment ") + commentId);
    Result<CommentResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<std::optional<CommentResponseModel>>>
MessageRemoteDataSourceImpl::removeCommentReact(QString commentId, QString messageId,
                                                QString reactionId) {
    Send send = [this, commentId, messageId, reactionId] {
        return deleteRequest(
            ApiConstants::messageCommentReactRemove(messageId, commentId, reactionId));
    };
    std::function<std::optional<CommentResponseModel>(const HttpResponse&)> read =
        [this](const HttpResponse& response) -> std::optional<CommentResponseModel> {
        // A 204 carries no comment; the caller reloads the thread.
        if (response.statusCode == 204 || json_fields::isMissing(response.data) ||
            response.data == QJsonValue(QString())) {
            return std::nullopt;
        }
        return CommentResponseModel::fromReply(requireObject(response.data, "the comment reply"),
                                               time_.now());
    };
    QCoro::Task<Result<std::optional<CommentResponseModel>>> call =
        runCall(std::move(send), acceptsDelete, removeCommentReactFailed, std::move(read),
                QStringLiteral("removing comment reaction of ") + commentId);
    Result<std::optional<CommentResponseModel>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRemoteDataSourceImpl::deleteComment(QString commentId,
                                                                     QString messageId) {
    Send send = [this, commentId, messageId] {
        return deleteRequest(ApiConstants::messageComment(messageId, commentId));
    };
    QCoro::Task<Result<bool>> call = runCall<bool>(
        std::move(send), acceptsDelete, deleteCommentFailed,
        [](const HttpResponse&) { return true; }, QStringLiteral("deleting comment ") + commentId);
    Result<bool> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<CommentResponseModel>>>
MessageRemoteDataSourceImpl::getComments(QString messageId, QString slug) {
    Send send = [this, messageId, slug] {
        return get(ApiConstants::messageComments(messageId),
                   QVariantMap{{QStringLiteral("slug"), slug}});
    };
    std::function<QList<CommentResponseModel>(const HttpResponse&)> read =
        [this](const HttpResponse& response) {
            const QDateTime now = time_.now();
            QList<CommentResponseModel> comments;
            for (const QJsonValue& row : listRows(response.data)) {
                comments.append(CommentResponseModel::fromRow(row, now));
            }
            return comments;
        };
    QCoro::Task<Result<QList<CommentResponseModel>>> call =
        runCall(std::move(send), acceptsGet, fetchCommentsFailed, std::move(read),
                QStringLiteral("fetching comments of ") + messageId);
    Result<QList<CommentResponseModel>> result = co_await call;
    co_return result;
}

// ---- Mentionable members ----

QCoro::Task<Result<QList<MentionableUserModel>>>
MessageRemoteDataSourceImpl::getMentionableUsers(QString slug) {
    Send send = [this, slug] { return get(conversationPath(slug, "/mentionable-users")); };
    std::function<QList<MentionableUserModel>(const HttpResponse&)> read =
        [](const HttpResponse& response) {
            QList<MentionableUserModel> users;
            for (const QJsonValue& row : listRows(response.data)) {
                if (row.isObject()) {
                    users.append(MentionableUserModel::fromJson(row.toObject()));
                }
            }
            return users;
        };
    QCoro::Task<Result<QList<MentionableUserModel>>> call =
        runCall(std::move(send), acceptsGet, fetchMentionableFailed, std::move(read),
                QStringLiteral("fetching mentionable users of ") + slug);
    Result<QList<MentionableUserModel>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<MentionableUsersSyncResponseModel>>
MessageRemoteDataSourceImpl::syncMentionableUsers(std::optional<QString> sinceId, QString slug,
                                                  std::optional<QString> since) {
    const QString label = QStringLiteral("syncing mentionable users of ") + slug;
    try {
        QVariantMap query{{QStringLiteral("per_page"), mentionableSyncPerPage}};
        if (since) {
            query.insert(QStringLiteral("since"), *since);
        }
        if (sinceId && !sinceId->isEmpty()) {
            query.insert(QStringLiteral("since_id"), *sinceId);
        }
        QCoro::Task<HttpResponse> request =
            get(conversationPath(slug, "/mentionable-users/sync"), query);
        const HttpResponse response = co_await request;
        if (!acceptsGet(response.statusCode)) {
            co_return refusedStatus(label, response.statusCode, syncMentionableFailed);
        }
        if (!response.data.isObject()) {
            co_return refusedStatus(label, response.statusCode, unexpectedMentionableSyncResponse);
        }
        co_return Success<MentionableUsersSyncResponseModel>{
            MentionableUsersSyncResponseModel::fromJson(response.data.toObject())};
    } catch (...) {
        co_return caughtFailure(label);
    }
}

QCoro::Task<Result<MentionableUsersCheckResponseModel>>
MessageRemoteDataSourceImpl::checkMentionableUsers(std::optional<QString> since, QString slug) {
    const QString label = QStringLiteral("checking mentionable users of ") + slug;
    try {
        QCoro::Task<HttpResponse> request =
            get(conversationPath(slug, "/mentionable-users/check"),
                QVariantMap{{QStringLiteral("since"), optionalText(since)}});
        const HttpResponse response = co_await request;
        if (!acceptsGet(response.statusCode)) {
            co_return refusedStatus(label, response.statusCode, checkMentionableFailed);
        }
        if (!response.data.isObject()) {
            co_return refusedStatus(label, response.statusCode, unexpectedMentionableCheckResponse);
        }
        co_return Success<MentionableUsersCheckResponseModel>{
            MentionableUsersCheckResponseModel::fromJson(response.data.toObject())};
    } catch (...) {
        co_return caughtFailure(label);
    }
}

// ---- Background catch-up: these raise ----

QCoro::Task<MessageListResponse>
MessageRemoteDataSourceImpl::fetchNewestMessagePageForBackground(QString slug) {
    const QVariantMap query{{QStringLiteral("slug"), slug},
                            {QStringLiteral("page"), 1},
                            {QStringLiteral("per_page"), backgroundPerPage}};
    QCoro::Task<HttpResponse> request = get(QStringLiteral("/message/list"), query, pageOptions());
    const HttpResponse response = co_await request;
    if (!acceptsGet(response.statusCode) || !response.data.isObject() ||
        !response.data.toObject().value(kData).isArray()) {
        raiseFormat("message list", response.statusCode);
    }
    QCoro::Task<MessageListResponse> reading = readListPage(response.data, backgroundPerPage, 1);
    MessageListResponse page = co_await reading;
    co_return page;
}

QCoro::Task<MessageCheckResponseModel>
MessageRemoteDataSourceImpl::fetchMessageCheckForBackground(std::optional<QString> since,
                                                            QString slug) {
    QCoro::Task<HttpResponse> request =
        get(QStringLiteral("/message/check"), checkQuery(slug, since));
    const HttpResponse response = co_await request;
    if (!acceptsGet(response.statusCode) || !response.data.isObject()) {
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
    if (!acceptsGet(response.statusCode) || !response.data.isObject() ||
        ApiEnvelope::meta(response.data).isEmpty()) {
        raiseFormat("message sync", response.statusCode);
    }
    const QJsonObject reply = response.data.toObject();
    QCoro::Task<QList<ChatMessageModel>> parsing =
        parseMessageModelBatch(MessageSyncResponseModel::rowObjects(reply));
    QList<ChatMessageModel> rows = co_await parsing;
    co_return MessageSyncResponseModel::fromJson(reply, std::move(rows));
}

/*
 * Turns the assistant's message endpoints into typed results. The list, sync, check and
 * single-message calls follow one path: build the query or path, await the inherited `get`, test
 * the status, then read the JSON into models. A bad status ends in a Failure with a fixed text,
 * while an exception anywhere on that path is caught in the same coroutine and becomes a Failure
 * too. Sending a message takes another route: it only assembles a JSON body and hands it, with the
 * API service, to an AskAnswerStream.
 */
#include "features/ask/data/datasources/message_remote_data_source.h"

#include "core/constants/api_constants.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "features/ask/data/datasources/ask_answer_stream.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>

namespace ask {

namespace {

// Must be called from inside a catch block, because std::current_exception gives null when no
// exception is being handled. The exception pointer travels in the Failure beside the text, so a
// caller can still look at the cause.
Failure askHandledFailure() {
    const std::exception_ptr error = std::current_exception();
    return Failure{ExceptionHandler::handleException(error), error};
}

// For replies that arrived but cannot be used. No exception exists at that point, so the Failure
// is given the text alone.
Failure askFixedFailure(const char* text) {
    return Failure{QString::fromLatin1(text)};
}

// The object entries of a list, each read as a message; one that does not read fails all.
QList<ChatMessageModel> askMessagesOf(const QJsonArray& rows) {
    QList<ChatMessageModel> messages;
    for (const QJsonValue& row : rows) {
        if (row.isObject()) {
            messages.append(ChatMessageModel::fromJson(row.toObject()));
        }
    }
    return messages;
}

} // namespace

// The service is handed to the base for `get` and also kept here, since sendMessageStream passes
// it on. Only a reference is stored, so the service must outlive this object.
MessageRemoteDataSourceImpl::MessageRemoteDataSourceImpl(BaseAPIService& service)
    : BaseAPIRepo(service), service_(service) {
}

QCoro::Task<Result<MessageListResponse>>
MessageRemoteDataSourceImpl::getMessageList(std::optional<int> page, std::optional<int> perPage,
                                            std::optional<QString> slug) {
    try {
        QVariantMap query;
        if (slug) {
            query.insert(QStringLiteral("slug"), *slug);
        }
        if (page) {
            query.insert(QStringLiteral("page"), *page);
        }
        // The page size goes out on every call, 30 when the caller gives none, whereas a null slug
        // or page is left out of the query altogether.
        query.insert(QStringLiteral("per_page"), perPage.value_or(defaultPerPage));
        query.insert(QStringLiteral("with_trash"), QStringLiteral("false"));
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/message/list"), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return askFixedFailure(fetchMessagesFailed);
        }
        MessageListResponse list;
        // Three body shapes are accepted: {"data": [a, b]} gives two messages, {"data": a} with an
        // object gives one, and a bare [a, b] gives two. Anything else, such as {"data": null},
        // still succeeds with an empty list, so an empty result does not prove that the server
        // sent a list.
        if (response.data.isObject()) {
            const QJsonValue data = response.data.toObject().value(QLatin1String("data"));
            if (data.isArray()) {
                list.data = askMessagesOf(data.toArray());
            } else if (data.isObject()) {
                list.data.append(ChatMessageModel::fromJson(data.toObject()));
            }
        } else if (response.data.isArray()) {
            list.data = askMessagesOf(response.data.toArray());
        }
        co_return Success<MessageListResponse>{std::move(list)};
    } catch (...) {
        co_return askHandledFailure();
    }
}

QCoro::Task<Result<MessageSyncResponse>>
MessageRemoteDataSourceImpl::syncMessages(std::optional<QString> sinceId, QString slug,
                                          QString since) {
    try {
        QVariantMap query{{QStringLiteral("slug"), slug},
                          {QStringLiteral("limit"), syncLimit},
                          {QStringLiteral("since"), since}};
        // An empty id counts as no id. This matters because a reply without next_since_id is
        // stored below as an empty string, which a caller may pass straight back here.
        if (sinceId && !sinceId->isEmpty()) {
            query.insert(QStringLiteral("since_id"), *sinceId);
        }
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/message/sync"), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200 || !response.data.isObject()) {
            co_return askFixedFailure(syncMessagesFailed);
        }
        const QJsonObject body = response.data.toObject();
        const QJsonObject meta = ApiEnvelope::meta(body);
        // The paging values are read from meta, so a reply without it cannot tell the caller where
        // to go on. It fails with its own text, apart from the one for a bad status or a body that
        // is not an object.
        if (meta.isEmpty()) {
            co_return askFixedFailure(unexpectedSyncResponse);
        }
        const QJsonValue data = body.value(QLatin1String("data"));
        // The list may sit one level deeper. With {"data": {"data": [a], "reset": true}} the
        // holder is the inner object; with {"data": [a], "reset": true} it is the body itself.
        // Both give one message and reset true. If the holder's "data" is not an array, toArray
        // gives an empty one and the sync carries no messages.
        const QJsonObject holder = data.isObject() ? data.toObject() : body;
        MessageSyncResponse sync;
        sync.messages = askMessagesOf(holder.value(QLatin1String("data")).toArray());
        sync.reset = json_fields::strictBool(holder, "reset").value_or(false);
        // The paging flag comes from meta and not from the holder that carries reset. Without a
        // readable value it is false, so a caller that pages on this flag stops.
        sync.hasMore = json_fields::strictBool(meta, "has_more").value_or(false);
        // A cursor that cannot be read becomes an empty string instead of an error, here and for
        // next_since_id.
        sync.nextSince = json_fields::looseText(meta.value(QLatin1String("next_since")),
                                                json_fields::NumberText::sixDigits)
                             .value_or(QString());
        sync.nextSinceId = json_fields::looseText(meta.value(QLatin1String("next_since_id")),
                                                  json_fields::NumberText::sixDigits)
                               .value_or(QString());
        co_return Success<MessageSyncResponse>{std::move(sync)};
    } catch (...) {
        co_return askHandledFailure();
    }
}

QCoro::Task<Result<MessageCheckResponse>>
MessageRemoteDataSourceImpl::checkMessages(std::optional<QDateTime> since, QString slug) {
    try {
        QVariantMap query{{QStringLiteral("slug"), slug}};
        // Without a date the parameter is omitted. Here the date is formatted on the way out,
        // unlike in syncMessages, which takes its `since` as finished text.
        if (since) {
            query.insert(QStringLiteral("since"), UtilDateTimeParser::formatForApiUtc(*since));
        }
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/message/check"), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200 || !response.data.isObject()) {
            co_return askFixedFailure(checkMessagesFailed);
        }
        const QJsonObject body = response.data.toObject();
        const QJsonValue data = body.value(QLatin1String("data"));
        // The values may be wrapped or flat: {"data": {"reset": true}} and {"reset": true} read
        // the same.
        const QJsonObject values = data.isObject() ? data.toObject() : body;
        MessageCheckResponse check;
        const QJsonValue latest = values.value(QLatin1String("latest_updated_at"));
        if (latest.isString()) {
            check.latestUpdatedAt = json_fields::parseIsoDateTime(latest.toString());
        }
        check.reset = json_fields::strictBool(values, "reset").value_or(false);
        // No fallback is applied here, so a missing answer stays distinct from an explicit false.
        // The reset flag above does fall back to false.
        check.needToSync = json_fields::strictBool(values, "need_to_sync");
        co_return Success<MessageCheckResponse>{check};
    } catch (...) {
        co_return askHandledFailure();
    }
}

// Differs from getMessageById only in the path and the failure text; fetchOne does the rest.
QCoro::Task<Result<ChatMessageModel>> MessageRemoteDataSourceImpl::seeMoreMessage(QString id) {
    QCoro::Task<Result<ChatMessageModel>> fetching =
        fetchOne(ApiConstants::messageSeeMore(id), fetchFullMessageFailed);
    co_return co_await fetching;
}

QCoro::Task<Result<ChatMessageModel>> MessageRemoteDataSourceImpl::getMessageById(QString id) {
    QCoro::Task<Result<ChatMessageModel>> fetching =
        fetchOne(ApiConstants::messageDetail(id), fetchMessageFailed);
    co_return co_await fetching;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRemoteDataSourceImpl::fetchOne(QString path, const char* failureText) {
    try {
        QCoro::Task<HttpResponse> request = get(path);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return askFixedFailure(failureText);
        }
        // This throw is caught just below, so a 200 reply of the wrong shape reports the
        // ExceptionHandler text and not failureText, which is kept for other statuses.
        if (!response.data.isObject()) {
            throw JsonShapeError("the message reply is not an object");
        }
        co_return Success<ChatMessageModel>{ChatMessageModel::fromJson(response.data.toObject())};
    } catch (...) {
        co_return askHandledFailure();
    }
}

std::shared_ptr<AskAnswerStream>
MessageRemoteDataSourceImpl::sendMessageStream(std::optional<QStringList> askTypes, QString content,
                                               QString slug, QString typeName,
                                               std::optional<QStringList> uploadIds) {
    QJsonObject body{{QStringLiteral("slug"), slug},
                     {QStringLiteral("type"), typeName},
                     {QStringLiteral("message"), content}};
    // An empty list is treated like a null one: the key is left out of the body instead of being
    // sent as []. The same holds for ask_types.
    if (uploadIds && !uploadIds->isEmpty()) {
        body.insert(QStringLiteral("upload_ids"), QJsonArray::fromStringList(*uploadIds));
    }
    if (askTypes && !askTypes->isEmpty()) {
        body.insert(QStringLiteral("ask_types"), QJsonArray::fromStringList(*askTypes));
    }
    // The slug is handed over separately as well as inside the body.
    return std::make_shared<AskAnswerStream>(service_, slug, std::move(body));
}

} // namespace ask

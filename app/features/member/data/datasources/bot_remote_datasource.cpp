/*
 * Turns calls on the bot endpoints into tasks that end in a Result. The list methods share
 * drainPages, which asks for page after page until a reply ends the loop; the single calls hand a
 * send and a read callback to remoteCall. createBot and updateBot wrap their Once method in
 * retryWhileUploadSettling, so one call may post several times. The lifetime token tells a resumed
 * page loop or a due retry whether the object still exists.
 */
#include "features/member/data/datasources/bot_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/remote_call.h"
#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "core/types/page_meta.h"
#include "features/member/data/models/bot_json.h"

#include <QJsonArray>

namespace {

// A call is named by the start of its failure line ("fetchBot failed: id=b1 error="); a
// refusal is not logged.
constexpr RemoteCallLog kBotCall{.log = devLoggerOf<BotRemoteDatasource>(),
                                 .refused = nullptr,
                                 .caught = "{call}{message} ({error})"};

// A refusal gives the server's message, else the generic key.
QString botRefusalText(const HttpResponse& response) {
    return ApiEnvelope::message(response.data)
        .value_or(QString::fromLatin1(BotRemoteDatasource::unexpectedErrorKey));
}

// The bytes are written from the ordered object directly: going through QJsonObject would sort the
// keys by name and lose the order.
HttpBody botJsonBody(const OrderedJsonObject& json) {
    return HttpBody::fromBytes(json.toJsonBytes(), "application/json");
}

} // namespace

BotRemoteDatasource::BotRemoteDatasource(BaseAPIService& service, TimeSource& time, RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

// Collects the rows of all pages into one list, in the order received. The parameters are taken by
// value because the coroutine suspends at each request, and a reference could dangle by the time a
// later page is read.
template <class T>
QCoro::Task<Result<QList<T>>>
BotRemoteDatasource::drainPages(QString label, std::function<T(const QJsonObject&)> readRow,
                                QString path) {
    QList<T> rows;
    // Declared outside the try so that the handler can name the page that failed.
    int page = 1;
    // Taken before the first suspension. After each co_await it has to be tested before any member
    // is used, since the object may have been destroyed meanwhile.
    const LifetimeToken alive = lifetime_.token();
    try {
        for (;;) {
            const QVariantMap query{{QStringLiteral("page"), page},
                                    {QStringLiteral("per_page"), botsPerPage}};
            QCoro::Task<HttpResponse> request = get(path, query);
            const HttpResponse response = co_await request;
            // Gone with its providers: no next page is asked for.
            if (!alive) {
                co_return Failure{QString::fromLatin1(unexpectedErrorKey)};
            }
            if (!statusOk(response.statusCode)) {
                // The rows of earlier pages are dropped here: a caller gets the whole list or a
                // failure, not a part of it.
                co_return refusedFailure(kBotCall, label, response.statusCode,
                                         botRefusalText(response));
            }
            const QJsonArray received = ApiEnvelope::rows(response.data);
            // Counts only the rows that were read. If 2 of 20 entries are not objects, those two
            // are skipped and count is 18, which is also the number PageMeta gets.
            qint64 count = 0;
            for (const QJsonValue& row : received) {
                if (row.isObject()) {
                    rows.append(readRow(row.toObject()));
                    ++count;
                }
            }
            const PageMeta meta = PageMeta::from(response.data, botsPerPage, page, count);
            // A reply that reports an earlier page than asked for would repeat itself.
            if (!meta.hasNextPage() || count == 0 || meta.currentPage < page) {
                // An empty page ends the loop even when the meta data promises another one;
                // without that test a server that keeps reporting a next page would keep the loop
                // running.
                co_return Success<QList<T>>{rows};
            }
            ++page;
        }
    } catch (...) {
        // An exception on the third page of fetchBots gives the label "fetchBots failed: page=3
        // error=". The error text follows it directly, which is why the label ends in the equals
        // sign.
        co_return caughtFailure(kBotCall, label + QStringLiteral(" failed: page=") +
                                              QString::number(page) + QStringLiteral(" error="));
    }
}

QCoro::Task<Result<QList<CompanyBot>>> BotRemoteDatasource::fetchBots() {
    QCoro::Task<Result<QList<CompanyBot>>> drained = drainPages<CompanyBot>(
        QStringLiteral("fetchBots"), companyBotFromJson, QStringLiteral("/bots"));
    co_return co_await drained;
}

// The path is built inside this try because drainPages can catch only what is thrown in its own
// body. No page has been asked for at that point, so the label in the handler says page=1.
QCoro::Task<Result<QList<ConversationBot>>>
BotRemoteDatasource::fetchConversationBots(QString slug) {
    try {
        const QString path = ApiConstants::conversationBots(slug);
        QCoro::Task<Result<QList<ConversationBot>>> drained = drainPages<ConversationBot>(
            QStringLiteral("fetchConversationBots"), conversationBotFromJson, path);
        co_return co_await drained;
    } catch (...) {
        co_return caughtFailure(kBotCall,
                                QStringLiteral("fetchConversationBots failed: page=1 error="));
    }
}

// Guards the building of the path in the same way as fetchConversationBots, with the bot's id in
// place of the slug.
QCoro::Task<Result<QList<BotConversation>>>
BotRemoteDatasource::fetchAttachableConversations(QString botId) {
    try {
        const QString path = ApiConstants::botAttachableConversations(botId);
        QCoro::Task<Result<QList<BotConversation>>> drained = drainPages<BotConversation>(
            QStringLiteral("fetchAttachableConversations"), botConversationFromJson, path);
        co_return co_await drained;
    } catch (...) {
        co_return caughtFailure(
            kBotCall, QStringLiteral("fetchAttachableConversations failed: page=1 error="));
    }
}

QCoro::Task<Result<CompanyBot>> BotRemoteDatasource::fetchBot(QString botId) {
    // The id is copied into the callback, and the path is built only when the callback runs.
    RemoteSend send = [this, botId] { return get(ApiConstants::bot(botId)); };
    RemoteRead<CompanyBot> read = [](const HttpResponse& response) {
        const std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
        if (!object) {
            // An accepted status whose body holds no object is treated as a refusal, with the same
            // text that a refused status would give.
            throw RefusedReply{botRefusalText(response)};
        }
        return companyBotFromJson(*object);
    };
    QCoro::Task<Result<CompanyBot>> call = remoteCall<CompanyBot>(
        kBotCall, QStringLiteral("fetchBot failed: id=") + botId + QStringLiteral(" error="),
        std::move(send), statusOk, &botRefusalText, std::move(read));
    co_return co_await call;
}

QCoro::Task<Result<void>> BotRemoteDatasource::attachConversations(QString botId,
                                                                   QStringList slugs) {
    // Sends all slugs in one request, as in {"slugs": ["a", "b"]}. An empty list is sent as an
    // empty array and not held back.
    RemoteSend send = [this, botId, slugs] {
        return post(ApiConstants::botConversations(botId),
                    QJsonObject{{QStringLiteral("slugs"), QJsonArray::fromStringList(slugs)}});
    };
    RemoteRead<void> read = readNothing;
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kBotCall,
        QStringLiteral("attachConversations failed: id=") + botId + QStringLiteral(" error="),
        std::move(send), statusOkOrCreated, &botRefusalText, std::move(read));
    co_return co_await call;
}

// Posts the payload through updateBotOnce, as often as the retry helper asks for. The path is
// built first and under its own try because the helper needs it too, so a failure there ends the
// call before anything is sent.
QCoro::Task<Result<void>> BotRemoteDatasource::updateBot(QString botId, BotPayload payload) {
    QString path;
    try {
        path = ApiConstants::bot(botId);
    } catch (...) {
        co_return caughtFailure(kBotCall, QStringLiteral("updateBot failed: id=") + botId +
                                              QStringLiteral(" error="));
    }
    // A retry runs after a wait: it is sent only while the source is still there.
    std::function<QCoro::Task<Result<void>>()> attempt = [this, alive = lifetime_.token(), path,
                                                          botId, payload] {
        // The token is tested before the member function is called, as the captured this may point
        // to a destroyed object after a wait. Path, id and payload are copies held by the
        // callback, so each attempt sends the same data.
        return alive ? updateBotOnce(path, botId, payload)
                     : retryOfAGoneSource<void>(QString::fromLatin1(unexpectedErrorKey));
    };
    QCoro::Task<Result<void>> retried =
        retryWhileUploadSettling<void>(std::move(attempt), path, time_, draw_);
    co_return co_await retried;
}

// One attempt of updateBot. The body is built from the payload anew each time the send callback
// runs, and the reply's content is ignored: 200 or 201 is enough.
QCoro::Task<Result<void>> BotRemoteDatasource::updateBotOnce(QString path, QString botId,
                                                             BotPayload payload) {
    RemoteSend send = [this, path, payload] {
        return post(path, botJsonBody(botPayloadToJson(payload)));
    };
    RemoteRead<void> read = readNothing;
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kBotCall, QStringLiteral("updateBot failed: id=") + botId + QStringLiteral(" error="),
        std::move(send), statusOkOrCreated, &botRefusalText, std::move(read));
    co_return co_await call;
}

// Has the same retry frame as updateBot, but needs no try of its own, since the path is a fixed
// string.
QCoro::Task<Result<CreatedBot>> BotRemoteDatasource::createBot(BotPayload payload) {
    // A retry runs after a wait: it is sent only while the source is still there.
    std::function<QCoro::Task<Result<CreatedBot>>()> attempt = [this, alive = lifetime_.token(),
                                                                payload] {
        return alive ? createBotOnce(payload)
                     : retryOfAGoneSource<CreatedBot>(QString::fromLatin1(unexpectedErrorKey));
    };
    QCoro::Task<Result<CreatedBot>> retried = retryWhileUploadSettling<CreatedBot>(
        std::move(attempt), QStringLiteral("/bots"), time_, draw_);
    co_return co_await retried;
}

QCoro::Task<Result<CreatedBot>> BotRemoteDatasource::createBotOnce(BotPayload payload) {
    RemoteSend send = [this, payload] {
        return post(QStringLiteral("/bots"), botJsonBody(botPayloadToJson(payload)));
    };
    // Reads the bot from the envelope's object and the key from beside it, at the top level of the
    // reply, since the two are not stored together.
    RemoteRead<CreatedBot> read = [](const HttpResponse& response) {
        const std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
        if (!object) {
            throw RefusedReply{botRefusalText(response)};
        }
        CreatedBot created;
        created.bot = companyBotFromJson(*object);
        const QJsonObject top = response.data.toObject();
        const QString keyName = QStringLiteral("api_key");
        // The presence of "credentials" decides, not its content. With {"credentials": {"api_key":
        // "k2"}, "api_key": "k1"} the result is k2; with {"credentials": null, "api_key": "k1"}
        // the top level is not consulted and apiKey keeps its default.
        if (!top.contains(QStringLiteral("credentials"))) {
            created.apiKey = json_fields::strictText(top, keyName, QString());
        } else if (const QJsonValue credentials = top.value(QStringLiteral("credentials"));
                   credentials.isObject()) {
            created.apiKey = json_fields::strictText(credentials.toObject(), keyName, QString());
        }
        return created;
    };
    // The label carries no id, as the bot has none before the reply.
    QCoro::Task<Result<CreatedBot>> call = remoteCall<CreatedBot>(
        kBotCall, QStringLiteral("createBot failed: error="), std::move(send), statusOkOrCreated,
        &botRefusalText, std::move(read));
    co_return co_await call;
}

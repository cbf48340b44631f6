#include "features/member/data/datasources/bot_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "core/types/page_meta.h"
#include "features/company/domain/json_fields.h"
#include "features/member/data/models/bot_json.h"

#include <QJsonArray>

namespace {

bool botReplyOk(int status) {
    return status == 200 || status == 201;
}

Failure botReplyFailure(const QJsonValue& body) {
    return Failure{ApiEnvelope::message(body).value_or(
        QString::fromLatin1(BotRemoteDatasource::unexpectedErrorKey))};
}

// Logs a caught error with its detail and turns it into the user's text.
Failure botCaughtFailure(const QString& linePrefix) {
    const std::exception_ptr error = std::current_exception();
    const QString message = ExceptionHandler::handleException(error);
    devLog(linePrefix + message + QStringLiteral(" (") + exceptionText(error) + QLatin1Char(')'),
           QString::fromLatin1(BotRemoteDatasource::logName));
    return Failure{message, error};
}

HttpBody botJsonBody(const OrderedJsonObject& json) {
    return HttpBody::fromBytes(json.toJsonBytes(), "application/json");
}

} // namespace

BotRemoteDatasource::BotRemoteDatasource(BaseAPIService& service, TimeSource& time, RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

template <class T>
QCoro::Task<Result<QList<T>>>
BotRemoteDatasource::drainPages(QString label, std::function<T(const QJsonObject&)> readRow,
                                QString path) {
    QList<T> rows;
    int page = 1;
    try {
        for (;;) {
            const QVariantMap query{{QStringLiteral("page"), page},
                                    {QStringLiteral("per_page"), botsPerPage}};
            QCoro::Task<HttpResponse> request = get(path, query);
            const HttpResponse response = co_await request;
            if (response.statusCode != 200) {
                co_return botReplyFailure(response.data);
            }
            const QJsonArray received = ApiEnvelope::rows(response.data);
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
                co_return Success<QList<T>>{rows};
            }
            ++page;
        }
    } catch (...) {
        co_return botCaughtFailure(label + QStringLiteral(" failed: page=") +
                                   QString::number(page) + QStringLiteral(" error="));
    }
}

QCoro::Task<Result<QList<CompanyBot>>> BotRemoteDatasource::fetchBots() {
    QCoro::Task<Result<QList<CompanyBot>>> drained = drainPages<CompanyBot>(
        QStringLiteral("fetchBots"), companyBotFromJson, QStringLiteral("/bots"));
    co_return co_await drained;
}

QCoro::Task<Result<QList<ConversationBot>>>
BotRemoteDatasource::fetchConversationBots(QString slug) {
    try {
        const QString path = ApiConstants::conversationBots(slug);
        QCoro::Task<Result<QList<ConversationBot>>> drained = drainPages<ConversationBot>(
            QStringLiteral("fetchConversationBots"), conversationBotFromJson, path);
        co_return co_await drained;
    } catch (...) {
        co_return botCaughtFailure(QStringLiteral("fetchConversationBots failed: page=1 error="));
    }
}

QCoro::Task<Result<QList<BotConversation>>>
BotRemoteDatasource::fetchAttachableConversations(QString botId) {
    try {
        const QString path = ApiConstants::botAttachableConversations(botId);
        QCoro::Task<Result<QList<BotConversation>>> drained = drainPages<BotConversation>(
            QStringLiteral("fetchAttachableConversations"), botConversationFromJson, path);
        co_return co_await drained;
    } catch (...) {
        co_return botCaughtFailure(
            QStringLiteral("fetchAttachableConversations failed: page=1 error="));
    }
}

QCoro::Task<Result<CompanyBot>> BotRemoteDatasource::fetchBot(QString botId) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::bot(botId));
        const HttpResponse response = co_await request;
        const std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
        if (response.statusCode != 200 || !object) {
            co_return botReplyFailure(response.data);
        }
        co_return Success<CompanyBot>{companyBotFromJson(*object)};
    } catch (...) {
        co_return botCaughtFailure(QStringLiteral("fetchBot failed: id=") + botId +
                                   QStringLiteral(" error="));
    }
}

QCoro::Task<Result<void>> BotRemoteDatasource::attachConversations(QString botId,
                                                                   QStringList slugs) {
    try {
        const QJsonObject body{{QStringLiteral("slugs"), QJsonArray::fromStringList(slugs)}};
        QCoro::Task<HttpResponse> request = post(ApiConstants::botConversations(botId), body);
        const HttpResponse response = co_await request;
        if (!botReplyOk(response.statusCode)) {
            co_return botReplyFailure(response.data);
        }
        co_return Success<void>{};
    } catch (...) {
        co_return botCaughtFailure(QStringLiteral("attachConversations failed: id=") + botId +
                                   QStringLiteral(" error="));
    }
}

QCoro::Task<Result<void>> BotRemoteDatasource::updateBot(QString botId, BotPayload payload) {
    QString path;
    try {
        path = ApiConstants::bot(botId);
    } catch (...) {
        co_return botCaughtFailure(QStringLiteral("updateBot failed: id=") + botId +
                                   QStringLiteral(" error="));
    }
    std::function<QCoro::Task<Result<void>>()> attempt = [this, path, botId, payload] {
        return updateBotOnce(path, botId, payload);
    };
    QCoro::Task<Result<void>> retried =
        retryWhileUploadSettling<void>(std::move(attempt), path, time_, draw_);
    co_return co_await retried;
}

QCoro::Task<Result<void>> BotRemoteDatasource::updateBotOnce(QString path, QString botId,
                                                             BotPayload payload) {
    try {
        QCoro::Task<HttpResponse> request = post(path, botJsonBody(botPayloadToJson(payload)));
        const HttpResponse response = co_await request;
        if (!botReplyOk(response.statusCode)) {
            co_return botReplyFailure(response.data);
        }
        co_return Success<void>{};
    } catch (...) {
        co_return botCaughtFailure(QStringLiteral("updateBot failed: id=") + botId +
                                   QStringLiteral(" error="));
    }
}

QCoro::Task<Result<CreatedBot>> BotRemoteDatasource::createBot(BotPayload payload) {
    std::function<QCoro::Task<Result<CreatedBot>>()> attempt = [this, payload] {
        return createBotOnce(payload);
    };
    QCoro::Task<Result<CreatedBot>> retried = retryWhileUploadSettling<CreatedBot>(
        std::move(attempt), QStringLiteral("/bots"), time_, draw_);
    co_return co_await retried;
}

QCoro::Task<Result<CreatedBot>> BotRemoteDatasource::createBotOnce(BotPayload payload) {
    try {
        QCoro::Task<HttpResponse> request =
            post(QStringLiteral("/bots"), botJsonBody(botPayloadToJson(payload)));
        const HttpResponse response = co_await request;
        const std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
        if (!botReplyOk(response.statusCode) || !object) {
            co_return botReplyFailure(response.data);
        }
        CreatedBot created;
        created.bot = companyBotFromJson(*object);
        const QJsonObject top = response.data.toObject();
        const QString keyName = QStringLiteral("api_key");
        if (!top.contains(QStringLiteral("credentials"))) {
            created.apiKey = json_fields::strictText(top, keyName, QString());
        } else if (const QJsonValue credentials = top.value(QStringLiteral("credentials"));
                   credentials.isObject()) {
            created.apiKey = json_fields::strictText(credentials.toObject(), keyName, QString());
        }
        co_return Success<CreatedBot>{created};
    } catch (...) {
        co_return botCaughtFailure(QStringLiteral("createBot failed: error="));
    }
}

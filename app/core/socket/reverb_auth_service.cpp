/*
 * Asks the backend to sign one channel subscription for one socket and turns the reply into a
 * small map. A failure, whether of the request or of a reply with the wrong shape, is thrown
 * inside authorize() and ends in its one catch block, so the caller sees a map with or without
 * "auth". ReverbService::openChannel() waits for that map before it sends the subscribe frame.
 */
#include "core/socket/reverb_auth_service.h"

#include "base_repositories/api/base_api_repo.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"

#include <QJsonObject>
#include <QJsonValue>

#include <stdexcept>

namespace {

// A reply the endpoint should never give; its text is only logged through ExceptionHandler.
class MalformedAuthReply : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

ReverbAuthService::ReverbAuthService(const QString& baseUrl, Config config)
    : BaseAPIService(baseUrl, std::move(config)) {
}

ReverbAuthService::~ReverbAuthService() = default;

// Both texts are taken by value because the coroutine outlives the call that starts it, and
// references could dangle across the wait.
QCoro::Task<QMap<QString, QString>> ReverbAuthService::authorize(QString channel,
                                                                 QString socketId) {
    devLog(QStringLiteral("[ReverbAuthService] Authorizing channel: ") + channel +
           QStringLiteral(", socketId: ") + socketId);
    try {
        BaseAPIRepo repo(*this);
        const QJsonObject body{{QStringLiteral("socket_id"), socketId},
                               {QStringLiteral("channel_name"), channel}};
        // Named first: GCC 12 mishandles an owning temporary inside a co_await expression.
        QCoro::Task<HttpResponse> posting =
            repo.post(QStringLiteral("/broadcast/auth"), HttpBody(body), nullptr, receiveTimeoutMs);
        const HttpResponse response = co_await posting;
        if (!response.data.isObject()) {
            throw MalformedAuthReply("channel authorisation reply is not an object");
        }
        const QJsonObject reply = response.data.toObject();
        // A missing key reads as undefined, which isString() rejects as well.
        const QJsonValue auth = reply.value(QLatin1String("auth"));
        if (!auth.isString()) {
            throw MalformedAuthReply("channel authorisation reply without auth");
        }
        QMap<QString, QString> result{{QStringLiteral("auth"), auth.toString()}};
        // channel_data is optional, but when present it must be a text; a null there fails the
        // whole reply.
        if (reply.contains(QLatin1String("channel_data"))) {
            const QJsonValue channelData = reply.value(QLatin1String("channel_data"));
            if (!channelData.isString()) {
                throw MalformedAuthReply("channel authorisation reply with a bad channel_data");
            }
            result.insert(QStringLiteral("channel_data"), channelData.toString());
        }
        co_return result;
    } catch (...) {
        devLog(QStringLiteral("[ReverbAuthService] Auth failed: ") +
               ExceptionHandler::handleException(std::current_exception()));
    }
    co_return {};
}

#pragma once

#include "base_repositories/api/base_api_service.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

// Authorises private and presence channels: POST "/broadcast/auth" through the API's own
// HTTP stack (headers, bearer token, offline guard, retries).
class ReverbAuthService : public BaseAPIService {
public:
    static constexpr std::int64_t receiveTimeoutMs = 10000;

    explicit ReverbAuthService(const QString& baseUrl, Config config = defaultConfig());
    ~ReverbAuthService() override;

    // {"auth": signature, "channel_data": text when the server sent one}; an empty map on any
    // failure (logged with the user-facing reason). Never throws.
    virtual QCoro::Task<QMap<QString, QString>> authorize(QString channel, QString socketId);
};

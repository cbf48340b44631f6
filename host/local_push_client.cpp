#include "local_push_client.h"

#include <QDebug>

LocalPushClient::LocalPushClient(QString token, QString failure)
    : token_(std::move(token)), failure_(std::move(failure)) {
    if (failure_.isEmpty() && token_.isEmpty()) {
        failure_ = QStringLiteral("No push service is available on this system");
    }
}

std::unique_ptr<LocalPushClient> LocalPushClient::fromEnvironment() {
    return std::make_unique<LocalPushClient>(qEnvironmentVariable("VELMORA_PUSH_TOKEN"),
                                             qEnvironmentVariable("VELMORA_PUSH_ERROR"));
}

void LocalPushClient::setNotificationHandler(NotificationHandler handler) {
    handler_ = std::move(handler);
}

void LocalPushClient::registerDevice(RegistrationCallback callback) {
    if (!callback) {
        return;
    }
    if (!failure_.isEmpty()) {
        qInfo().noquote() << "[LocalPushClient] registration fails:" << failure_;
        callback(failure_, QString());
        return;
    }
    callback(std::nullopt, token_);
}

void LocalPushClient::deliver(const EncodableMap& payload) {
    if (handler_) {
        handler_(payload);
    }
}

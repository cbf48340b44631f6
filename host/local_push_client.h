#pragma once

#include "push_client.h"

// The push client on desktops without a push service: registration answers a
// configured token, or fails with a configured reason, at once and on the
// calling thread. Pushes reach it only through deliver().
class LocalPushClient : public PushClient {
public:
    // A non-empty failure wins over the token; with neither, registration
    // fails with a fixed reason, so callers do not wait for a token that
    // cannot come.
    LocalPushClient(QString token, QString failure);

    // VELMORA_PUSH_TOKEN and VELMORA_PUSH_ERROR, read now.
    static std::unique_ptr<LocalPushClient> fromEnvironment();

    void setAppId(const QString& appId) override { appId_ = appId; }
    void setNotificationHandler(NotificationHandler handler) override;
    void registerDevice(RegistrationCallback callback) override;

    // Hands one push to the notification handler, on the calling thread.
    void deliver(const EncodableMap& payload);

    const QString& appId() const { return appId_; }

private:
    QString token_;
    QString failure_;
    QString appId_;
    NotificationHandler handler_;
};

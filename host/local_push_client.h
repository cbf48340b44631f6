#pragma once

#include "push_client.h"

#include <memory>

class LocalPushFeed;

// The push client of this desktop: no push service of its own, it hands on what
// the application forwards from the session's realtime connection (the feed).
// Registration answers at once, on the calling thread: a configured token, a
// configured failure, or the token of this installation (made once, kept in a
// file of the user's own).
class LocalPushClient : public PushClient {
public:
    // A non-empty failure wins over the token; with neither, the installation's
    // token from `tokenFile`. A null feed: pushes only through deliver().
    LocalPushClient(QString token, QString failure, std::shared_ptr<LocalPushFeed> feed = nullptr,
                    QString tokenFile = {});
    ~LocalPushClient() override;

    // VELMORA_PUSH_TOKEN and VELMORA_PUSH_ERROR, read now; the token file in
    // the application's data folder.
    static std::unique_ptr<LocalPushClient>
    fromEnvironment(std::shared_ptr<LocalPushFeed> feed = nullptr);

    // "local_push_token" in the application's data folder.
    static QString defaultTokenFile();
    // The token kept in `path`, made (a random id, owner-only file) when there is
    // none; empty when it can be neither read nor written.
    static QString installationToken(const QString& path);

    void setAppId(const QString& appId) override { appId_ = appId; }
    void setNotificationHandler(NotificationHandler handler) override;
    void registerDevice(RegistrationCallback callback) override;

    // Hands one push to the notification handler, on the calling thread.
    void deliver(const EncodableMap& payload);

    const QString& appId() const { return appId_; }

private:
    QString token_;
    QString failure_;
    std::shared_ptr<LocalPushFeed> feed_;
    QString tokenFile_;
    quint64 feedTicket_ = 0;
    QString appId_;
    NotificationHandler handler_;
};

#pragma once

#include "core/socket/channel_subscription_slot.h"
#include "core/socket/reverb_event_handler.h"

#include "framework/state/provider.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ReverbService;

// What the session's realtime connection has for the desktop, as push payloads: every
// NotificationCreated on the user's channel (the payload a push of the server carries),
// and each new message the conversation list hears of (ConversationModified), built by
// messagePushPayload. Each payload goes to the sink (by default LocalPushRelay::forward),
// and from there through the push handling like any push.
class LocalPushSource : public std::enable_shared_from_this<LocalPushSource> {
public:
    static constexpr char logName[] = "LocalPushSource";
    using Sink = std::function<void(const QJsonObject& payload)>;

    // Messages created before `startedAt` are old news. Empty `sink`: the relay.
    LocalPushSource(QString userId, QDateTime startedAt, Sink sink = {});
    ~LocalPushSource();

    // Subscribes to the user's channel (the service keeps it across reconnects).
    QCoro::Task<void> start(std::shared_ptr<ReverbService> service);

    void onNotificationCreated(const QJsonValue& data) const;
    void onConversationModified(const QJsonValue& data) const;

    // The notification object of a NotificationCreated event: under `notification`, under
    // `data`, or the event itself.
    static std::optional<QJsonObject> notificationPayload(const QJsonValue& data);

private:
    ReverbHandlerMap handlers();

    QString userId_;
    QDateTime startedAt_;
    Sink sink_;
    ChannelSubscriptionSlot slot_;
};

// The session's source; made by the main layout, gone with the session.
extern const Provider<std::shared_ptr<LocalPushSource>> localPushSourceProvider;

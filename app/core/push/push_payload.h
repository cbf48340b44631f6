#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

// What a push shows of the notification model built from its payload.
struct PushNotificationContent {
    // The backend's event name, lower-cased; empty for a push that carries none.
    QString rawEvent;
    QString title;
    QString subtitle;
    // Empty when the payload names no avatar.
    QString avatarUrl;
};

// Builds the notification model from a prepared payload (NotificationModel.fromJson of
// the notifications feature, which installs itself at start-up). Until then a reader of
// the few fields a push shows stands in.
using PushNotificationModelParser = std::function<PushNotificationContent(const QJsonObject&)>;
void installPushNotificationModelParser(PushNotificationModelParser parser);
// The stand-in reader.
PushNotificationContent basicPushNotificationContent(const QJsonObject& json);

// The payload as the notification model reads it: `meta` and `conversation` sent as
// JSON text become objects, and `conversation`, `sender` and `preview` are copied into
// `meta` where it lacks them. Values that do not decode stay as they came.
QJsonObject preparePushPayloadForModel(const QJsonObject& payload);
// preparePushPayloadForModel, then the installed model parser.
PushNotificationContent notificationFromPushPayload(const QJsonObject& payload);

// A push the backend sent for one of its notification events.
bool isBackendPush(const PushNotificationContent& notification);
// `type` is "incoming_call" or "call_ended".
bool isCallPush(const QJsonObject& payload);

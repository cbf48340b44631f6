/*
 * Registers a parser that runs each push payload through NotificationModel::fromJson and passes on
 * the event, title, subtitle and avatar; an absent avatar becomes a null QString, not an optional.
 */
#include "features/notification/presentation/notification_push_parser.h"

#include "core/push/push_payload.h"
#include "features/notification/domain/notification_model.h"

void installNotificationPushParser() {
    installPushNotificationModelParser([](const QJsonObject& json) {
        const NotificationModel model = NotificationModel::fromJson(json);
        return PushNotificationContent{.rawEvent = model.rawEvent,
                                       .title = model.title,
                                       .subtitle = model.subtitle,
                                       .avatarUrl = model.avatarUrl.value_or(QString())};
    });
}

#pragma once

#include "features/notification/domain/entities/conversation_collection_hint.h"
#include "features/notification/domain/entities/notification_item.h"
#include "features/notification/domain/entities/notification_type.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An event name made readable: underscores as blanks, trimmed, the first letter upper-case;
// "Notification" when nothing is left.
QString humanizeNotificationEvent(const QString& event);

// A notification as read from any payload: a list row, the socket's NotificationCreated or
// a push. The reader never fails: every member is optional, a member of another kind reads
// as absent, and a missing title or subtitle is written from the event's details.
struct NotificationModel {
    static constexpr char logName[] = "NotificationModel";

    QString id;
    QString title;
    QString subtitle;
    QDateTime createdAt;
    NotificationType type = NotificationType::defaultType;
    QString rawEvent;
    std::optional<QString> badgeLabel;
    bool isRead = false;
    std::optional<QString> avatarUrl;
    std::optional<QString> conversationSlug;
    std::optional<QString> conversationId;
    std::optional<ConversationCollectionHint> collectionHint;
    std::optional<QString> memoryId;
    std::optional<QString> mentionableType;
    std::optional<QString> mentionableId;
    std::optional<QString> actionUrl;
    std::optional<QString> conversationName;
    std::optional<QString> inviterName;
    std::optional<QString> companyName;
    std::optional<bool> isExternalEnabled;
    std::optional<QString> eventId;
    std::optional<QDateTime> startsAt;
    std::optional<QString> workRequestId;
    std::optional<QString> taskId;

    static NotificationModel fromJson(const QJsonObject& json);
    NotificationItem toEntity() const;

    // From `collection_id`: a non-empty text names the collection; null or an empty text
    // says the conversation is in none; a missing key (or a value of another kind) gives
    // no hint, the membership being unknown.
    static std::optional<ConversationCollectionHint> collectionHintFrom(const QJsonObject& payload);

    friend bool operator==(const NotificationModel&, const NotificationModel&) = default;
};

// One page as the list endpoint sends it.
struct NotificationPageModel {
    QList<NotificationModel> items;
    PageMeta meta;

    PaginatedNotifications toEntity() const;
};

// An event kind of the filter. Strict where the list is lenient: an `event` or `title`
// that is neither text nor null throws JsonShapeError.
struct NotificationEventModel {
    QString event;
    QString title;

    static NotificationEventModel fromJson(const QJsonObject& json);
    NotificationEvent toEntity() const { return {event, title}; }
};

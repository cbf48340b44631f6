/*
 * Holds the plain values that the notification feature passes around: an item, a page of items and
 * a filterable event kind. An item is changed by copying: a caller fills in a
 * NotificationItemChanges and copyWith returns a new item, leaving the old one as it was. The
 * item's fields, the change set and the take calls in copyWith run in parallel, so a new field
 * belongs in the three places.
 */
#pragma once

#include "core/types/page_meta.h"
#include "features/notification/domain/entities/conversation_collection_hint.h"
#include "features/notification/domain/entities/notification_type.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Declared ahead because copyWith names it by reference before its definition; the body of
// copyWith has to follow the full definition below.
struct NotificationItemChanges;

// One notification as the list, the pop-ups and the tap routing see it.
struct NotificationItem {
    QString id;
    QString title;
    QString subtitle;
    QDateTime createdAt;
    NotificationType type = NotificationType::defaultType;
    // The event name as received, lower-cased.
    QString rawEvent;
    // Optional fields distinguish "the payload gave nothing" from a value, so an empty optional is
    // not the same as an empty text.
    std::optional<QString> badgeLabel;
    bool isRead = false;
    std::optional<QString> avatarUrl;
    std::optional<QString> conversationSlug;
    std::optional<QString> conversationId;
    // Absent: nothing known; present without an id: in no collection.
    std::optional<ConversationCollectionHint> collectionHint;
    std::optional<QString> memoryId;
    std::optional<QString> eventId;
    std::optional<QDateTime> startsAt;
    std::optional<QString> workRequestId;
    std::optional<QString> taskId;
    std::optional<QString> mentionableType;
    std::optional<QString> mentionableId;
    std::optional<QString> actionUrl;
    std::optional<QString> conversationName;
    std::optional<QString> inviterName;
    std::optional<QString> companyName;
    // Three states: enabled, disabled, or not stated by the payload.
    std::optional<bool> isExternalEnabled;

    NotificationItem copyWith(const NotificationItemChanges& changes) const;

    // Defaulted, so a newly added field takes part in the comparison without further work.
    friend bool operator==(const NotificationItem&, const NotificationItem&) = default;
};

// The fields copyWith replaces; an absent member keeps the field.
struct NotificationItemChanges {
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QDateTime> createdAt;
    std::optional<NotificationType> type;
    std::optional<QString> rawEvent;
    // Two levels for a field that is itself optional: an empty outer level keeps the field, a
    // filled outer level with an empty inner one clears it. Assigning std::nullopt empties the
    // outer level and so keeps the field; assigning std::optional<QString>() clears it.
    std::optional<std::optional<QString>> badgeLabel;
    std::optional<bool> isRead;
    std::optional<std::optional<QString>> avatarUrl;
    std::optional<std::optional<QString>> conversationSlug;
    std::optional<std::optional<QString>> conversationId;
    // Adds a third level: a filled hint without an id sets "in no collection", which differs from
    // clearing the hint to "nothing known".
    std::optional<std::optional<ConversationCollectionHint>> collectionHint;
    std::optional<std::optional<QString>> memoryId;
    std::optional<std::optional<QString>> eventId;
    std::optional<std::optional<QDateTime>> startsAt;
    std::optional<std::optional<QString>> workRequestId;
    std::optional<std::optional<QString>> taskId;
    std::optional<std::optional<QString>> mentionableType;
    std::optional<std::optional<QString>> mentionableId;
    std::optional<std::optional<QString>> actionUrl;
    std::optional<std::optional<QString>> conversationName;
    std::optional<std::optional<QString>> inviterName;
    std::optional<std::optional<QString>> companyName;
    std::optional<std::optional<bool>> isExternalEnabled;
};

inline NotificationItem NotificationItem::copyWith(const NotificationItemChanges& c) const {
    NotificationItem next = *this;
    // Generic so that one body serves both kinds of field. The test looks at the outer optional
    // alone, so a change of isRead to false is still applied, and for optional fields *change may
    // be an empty optional that clears the target.
    const auto take = [](auto& field, const auto& change) {
        if (change) {
            field = *change;
        }
    };
    take(next.id, c.id);
    take(next.title, c.title);
    take(next.subtitle, c.subtitle);
    take(next.createdAt, c.createdAt);
    take(next.type, c.type);
    take(next.rawEvent, c.rawEvent);
    take(next.badgeLabel, c.badgeLabel);
    take(next.isRead, c.isRead);
    take(next.avatarUrl, c.avatarUrl);
    take(next.conversationSlug, c.conversationSlug);
    take(next.conversationId, c.conversationId);
    take(next.collectionHint, c.collectionHint);
    take(next.memoryId, c.memoryId);
    take(next.eventId, c.eventId);
    take(next.startsAt, c.startsAt);
    take(next.workRequestId, c.workRequestId);
    take(next.taskId, c.taskId);
    take(next.mentionableType, c.mentionableType);
    take(next.mentionableId, c.mentionableId);
    take(next.actionUrl, c.actionUrl);
    take(next.conversationName, c.conversationName);
    take(next.inviterName, c.inviterName);
    take(next.companyName, c.companyName);
    take(next.isExternalEnabled, c.isExternalEnabled);
    return next;
}

// One page of the list.
struct PaginatedNotifications {
    QList<NotificationItem> items;
    PageMeta meta;
};

// An event kind the list can be filtered by: the backend's name and its display title.
struct NotificationEvent {
    QString event;
    QString title;

    friend bool operator==(const NotificationEvent&, const NotificationEvent&) = default;
};

#pragma once

#include <QString>

class NotificationTexts;

// The groups of the filter sheet, in their display order.
enum class NotificationFilterGroup { communityChat, mentionsMessages, systemTasks, other };

inline constexpr NotificationFilterGroup notificationFilterGroups[] = {
    NotificationFilterGroup::communityChat, NotificationFilterGroup::mentionsMessages,
    NotificationFilterGroup::systemTasks, NotificationFilterGroup::other};

// How an event key is shown across the notifications: its group in the filter sheet, its
// label and its icon. Keys the client does not know fall into "Other" with the fallback label
// and the notifications icon.
class NotificationEventFilterX {
public:
    static constexpr char defaultIcon[] = "assets/svgs/nav/notification_icon.svg";

    static NotificationFilterGroup filterGroup(const QString& key);
    // The key's own label, else `fallback` when not empty, else the key made readable.
    static QString filterLabel(const QString& key, const NotificationTexts& texts,
                               const QString& fallback);
    static QString filterIcon(const QString& key);
    static QString groupTitle(NotificationFilterGroup group, const NotificationTexts& texts);
};

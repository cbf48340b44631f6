#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

// The kinds of notification, in the backend's grouping.
enum class NotificationType {
    defaultType,
    comment,
    taskAssigned,
    mention,
    privateMessage,
    messageReplied,
    messageCommented,
    messageReacted,
    messageBuzzed,
    companyMemberJoined,
    conversationMemberJoined,
    conversationInvitation,
    conversationInvitationAccepted,
    conversationExternalInvitation,
    directChatExternalInvitation,
    calendarReminder,
    companyMemory,
    workRequestAwaitingDecision,
    workRequestStatusChanged,
    workRequestDecided,
    workRequestOverdue,
    workRequestReceived,
    workRequestTaskAssigned,
    workRequestTaskDueSoon,
    workRequestTaskOverdue,
    workRequestTaskUpdated,
    workRequestTaskUnassigned,
    workRequestTaskStatusChanged,
    workRequestTaskCompleted,
    workRequestCommented,
    workRequestClientInvited,
};

inline constexpr int notificationTypeCount = 31;

// The value's own name ("mention"), as log lines print it.
QString notificationTypeName(NotificationType type);
// "NotificationType." followed by the name.
QString notificationTypeText(NotificationType type);

// The backend's event names (lower case) and their kinds; an exact match, anything else is
// defaultType.
using NotificationEventEntry = std::pair<const char*, NotificationType>;
extern const std::array<NotificationEventEntry, 30> notificationEventTable;
// The kind of a lower-cased event name; nothing when the table lacks it.
std::optional<NotificationType> notificationTypeOfEvent(const QString& event);

/*
 * Maps notification kinds to their printable names and the backend's event names to kinds. The
 * names sit in an array indexed by the enum's numeric value, so its order is tied to the enum.
 * Event lookups go through a hash built from the public event table on first use, so the order of
 * that table's rows does not matter.
 */
#include "features/notification/domain/entities/notification_type.h"

#include <QHash>

namespace {

// Must list the names in the order of the enum: mention has the value 3, so kTypeNames[3] has to
// be "mention". A surplus name fails to compile, but a missing one leaves a null pointer at the
// end, and a swapped pair goes unnoticed by the compiler.
constexpr std::array<const char*, notificationTypeCount> kTypeNames = {
    "defaultType",
    "comment",
    "taskAssigned",
    "mention",
    "privateMessage",
    "messageReplied",
    "messageCommented",
    "messageReacted",
    "messageBuzzed",
    "companyMemberJoined",
    "conversationMemberJoined",
    "conversationInvitation",
    "conversationInvitationAccepted",
    "conversationExternalInvitation",
    "directChatExternalInvitation",
    "calendarReminder",
    "companyMemory",
    "workRequestAwaitingDecision",
    "workRequestStatusChanged",
    "workRequestDecided",
    "workRequestOverdue",
    "workRequestReceived",
    "workRequestTaskAssigned",
    "workRequestTaskDueSoon",
    "workRequestTaskOverdue",
    "workRequestTaskUpdated",
    "workRequestTaskUnassigned",
    "workRequestTaskStatusChanged",
    "workRequestTaskCompleted",
    "workRequestCommented",
    "workRequestClientInvited",
};

} // namespace

// One row for each kind except defaultType, hence 30 rows for 31 kinds. Names are written in lower
// case because the lookup is case-sensitive and the payload's event is lower-cased before it.
const std::array<NotificationEventEntry, 30> notificationEventTable = {{
    {"conversation_invitation_accepted", NotificationType::conversationInvitationAccepted},
    {"conversation_invitation", NotificationType::conversationInvitation},
    {"conversation_external_invitation", NotificationType::conversationExternalInvitation},
    {"direct_chat_external_invitation", NotificationType::directChatExternalInvitation},
    {"new_member_joined_company", NotificationType::companyMemberJoined},
    {"new_member_joined_conversation", NotificationType::conversationMemberJoined},
    {"user_mentioned", NotificationType::mention},
    {"private_message_received", NotificationType::privateMessage},
    {"message_replied", NotificationType::messageReplied},
    {"message_commented", NotificationType::messageCommented},
    {"message_reacted", NotificationType::messageReacted},
    {"message_buzzed", NotificationType::messageBuzzed},
    {"task_assigned", NotificationType::taskAssigned},
    {"comment_created", NotificationType::comment},
    {"calendar_reminder", NotificationType::calendarReminder},
    {"company_memory_received", NotificationType::companyMemory},
    {"work_request_awaiting_decision", NotificationType::workRequestAwaitingDecision},
    {"work_request_status_changed", NotificationType::workRequestStatusChanged},
    {"work_request_decided", NotificationType::workRequestDecided},
    {"work_request_overdue", NotificationType::workRequestOverdue},
    {"work_request_received", NotificationType::workRequestReceived},
    {"work_request_task_assigned", NotificationType::workRequestTaskAssigned},
    {"work_request_task_due_soon", NotificationType::workRequestTaskDueSoon},
    {"work_request_task_overdue", NotificationType::workRequestTaskOverdue},
    {"work_request_task_updated", NotificationType::workRequestTaskUpdated},
    {"work_request_task_unassigned", NotificationType::workRequestTaskUnassigned},
    {"work_request_task_status_changed", NotificationType::workRequestTaskStatusChanged},
    {"work_request_task_completed", NotificationType::workRequestTaskCompleted},
    {"work_request_commented", NotificationType::workRequestCommented},
    {"work_request_client_invited", NotificationType::workRequestClientInvited},
}};

// The value is used as an index without a range check, so it must be one of the enum's
// enumerators.
QString notificationTypeName(NotificationType type) {
    return QString::fromLatin1(kTypeNames[static_cast<std::size_t>(type)]);
}

QString notificationTypeText(NotificationType type) {
    return QStringLiteral("NotificationType.") + notificationTypeName(type);
}

// Expects a name already in lower case: "task_assigned" gives taskAssigned, "Task_Assigned" gives
// nothing. The empty result lets the caller tell an unknown event from a known one and log it.
std::optional<NotificationType> notificationTypeOfEvent(const QString& event) {
    // Built once: every payload looks its event up.
    static const QHash<QString, NotificationType> byEvent = [] {
        QHash<QString, NotificationType> map;
        for (const auto& [name, type] : notificationEventTable) {
            // insert replaces an existing key, so if a name were listed twice the later row would
            // win.
            map.insert(QString::fromLatin1(name), type);
        }
        return map;
    }();
    const auto found = byEvent.constFind(event);
    if (found == byEvent.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

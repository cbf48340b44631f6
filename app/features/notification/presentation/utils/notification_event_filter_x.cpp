/*
 * Answers how an event key is shown by looking it up in one constant table of group, label getter
 * and icon. The group, label and icon lookups share the same search, which gives null for an
 * unknown key, and each picks its own fallback for that case. Adding an event therefore takes one
 * new row and no new branch. Group titles do not use the table; they come straight from the texts
 * passed in.
 */
#include "features/notification/presentation/utils/notification_event_filter_x.h"

#include "features/notification/domain/notification_model.h"
#include "l10n/texts/notification_texts.h"

#include <array>

namespace {

using Label = const QString& (NotificationTexts::*)() const;
using G = NotificationFilterGroup;

// One row for one known key. The label is a pointer to a getter, not a text, so it is resolved
// against the NotificationTexts given with each call and the table itself holds nothing that
// depends on the language.
struct EventPresentation {
    const char* key;
    G group;
    Label label; // null: the fallback label
    const char* icon;
};

// Some of these paths serve several rows, such as kTicket for five work request events, so a
// change here reaches all of them.
constexpr char kCheck[] = "assets/svgs/check_circle_icon.svg";
constexpr char kGroup[] = "assets/svgs/accept_group_icon.svg";
constexpr char kSent[] = "assets/svgs/invite_sent_icon.svg";
constexpr char kInviteChat[] = "assets/svgs/invite_chat_icon.svg";
constexpr char kTag[] = "assets/svgs/at_sign_icon.svg";
constexpr char kReply[] = "assets/svgs/reply_icon.svg";
constexpr char kBubble[] = "assets/svgs/chat_bubble_icon.svg";
constexpr char kLaugh[] = "assets/svgs/laughing_emoji_icon.svg";
constexpr char kBuzz[] = "assets/svgs/buzz_menu_icon.svg";
constexpr char kMarketing[] = "assets/svgs/marketing_icon.svg";
constexpr char kTicket[] = "assets/svgs/ticket_icon.svg";
constexpr char kClipboard[] = "assets/svgs/clipboard_icon.svg";
constexpr char kReminder[] = "assets/svgs/alarm_icon.svg";

using T = NotificationTexts;
// The size is written out and has to follow the rows. With one row too many the code does not
// compile; with one too few the array ends in a blank row of null pointers, which an empty key
// would match. Keys must be unique, since the search stops at the first match; the order of rows
// has no other effect.
const std::array<EventPresentation, 32> kEvents{{
    {"company_invitation_accepted", G::communityChat, &T::noti_event_company_invitation_accepted,
     kCheck},
    {"new_member_joined_company", G::communityChat, &T::noti_event_new_member_joined_company,
     kGroup},
    {"new_member_joined_conversation", G::communityChat,
     &T::noti_event_new_member_joined_conversation, kGroup},
    {"conversation_invitation", G::communityChat, &T::noti_event_conversation_invitation, kSent},
    {"conversation_invitation_accepted", G::communityChat,
     &T::noti_event_conversation_invitation_accepted, kCheck},
    {"conversation_external_user_joined", G::communityChat,
     &T::noti_event_conversation_external_user_joined, kGroup},
    {"conversation_external_invitation", G::communityChat,
     &T::noti_event_conversation_external_invitation, kSent},
    {"direct_chat_external_invitation", G::communityChat,
     &T::noti_event_direct_chat_external_invitation, kInviteChat},
    {"user_mentioned", G::mentionsMessages, &T::noti_event_user_mentioned, kTag},
    {"message_replied", G::mentionsMessages, &T::noti_event_message_replied, kReply},
    {"message_commented", G::mentionsMessages, &T::noti_event_message_commented, kBubble},
    {"message_reacted", G::mentionsMessages, &T::noti_event_message_reacted, kLaugh},
    {"message_buzzed", G::mentionsMessages, &T::noti_en_event_message_buzzed, kBuzz},
    {"private_message_received", G::mentionsMessages, &T::noti_event_private_message_received,
     kBubble},
    {"company_memory_received", G::systemTasks, &T::noti_event_company_memory_received, kMarketing},
    {"work_request_awaiting_decision", G::systemTasks,
     &T::noti_event_work_request_awaiting_decision, kTicket},
    {"work_request_status_changed", G::systemTasks, &T::noti_event_work_request_status_changed,
     kTicket},
    {"work_request_decided", G::systemTasks, &T::noti_event_work_request_decided, kTicket},
    {"work_request_overdue", G::systemTasks, &T::noti_event_work_request_overdue, kTicket},
    {"work_request_received", G::systemTasks, &T::noti_event_work_request_received, kTicket},
    {"task_assigned", G::systemTasks, nullptr, kClipboard},
    {"work_request_task_assigned", G::systemTasks, &T::noti_event_work_request_task_assigned,
     kClipboard},
    {"work_request_task_due_soon", G::systemTasks, &T::noti_event_work_request_task_due_soon,
     kClipboard},
    {"work_request_task_overdue", G::systemTasks, &T::noti_event_work_request_task_overdue,
     kClipboard},
    {"work_request_task_updated", G::systemTasks, &T::noti_event_work_request_task_updated,
     kClipboard},
    {"work_request_task_unassigned", G::systemTasks, &T::noti_event_work_request_task_unassigned,
     kClipboard},
    {"work_request_task_status_changed", G::systemTasks,
     &T::noti_event_work_request_task_status_changed, kClipboard},
    {"work_request_task_completed", G::systemTasks, &T::noti_event_work_request_task_completed,
     kClipboard},
    {"work_request_commented", G::systemTasks, &T::noti_event_work_request_commented, kBubble},
    {"work_request_client_invited", G::systemTasks, &T::noti_event_work_request_client_invited,
     kSent},
    {"comment_created", G::systemTasks, nullptr, kBubble},
    {"calendar_reminder", G::systemTasks, nullptr, kReminder},
}};

// Compares whole keys, case included, so "work_request_overdue" and "work_request_task_overdue"
// stay apart. The result points into the constant table and stays valid for the life of the
// program; null means the key has no row.
const EventPresentation* find(const QString& key) {
    for (const EventPresentation& event : kEvents) {
        if (key == QLatin1String(event.key)) {
            return &event;
        }
    }
    return nullptr;
}

} // namespace

NotificationFilterGroup NotificationEventFilterX::filterGroup(const QString& key) {
    const EventPresentation* event = find(key);
    // No row carries G::other, so that group is reached just by keys without a row:
    // "user_mentioned" gives mentionsMessages, an empty key gives other.
    return event ? event->group : G::other;
}

QString NotificationEventFilterX::filterLabel(const QString& key, const NotificationTexts& texts,
                                              const QString& fallback) {
    const EventPresentation* event = find(key);
    // Both checks are needed: "task_assigned", "comment_created" and "calendar_reminder" have a
    // row, and so a group and an icon, but no getter. They take the same path to the fallback as
    // an unknown key, while calling through their null pointer would be undefined.
    if (event && event->label) {
        return (texts.*(event->label))();
    }
    return fallback.isEmpty() ? humanizeNotificationEvent(key) : fallback;
}

QString NotificationEventFilterX::filterIcon(const QString& key) {
    const EventPresentation* event = find(key);
    return QString::fromLatin1(event ? event->icon : defaultIcon);
}

QString NotificationEventFilterX::groupTitle(NotificationFilterGroup group,
                                             const NotificationTexts& texts) {
    // Without a default case, a compiler that checks enum switches can point out a new group that
    // has no title yet. The case for other leaves the switch and shares the final return, which
    // also covers a value outside the enumerators.
    switch (group) {
    case G::communityChat:
        return texts.noti_group_community_chat();
    case G::mentionsMessages:
        return texts.noti_group_mentions_messages();
    case G::systemTasks:
        return texts.noti_group_system_tasks();
    case G::other:
        break;
    }
    return texts.noti_group_other();
}

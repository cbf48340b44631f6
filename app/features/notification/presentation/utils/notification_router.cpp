/*
 * Turns a tapped notification into a navigation step. It first closes what lies over the current
 * page, then tests the type in turn: calendar, announcement, invitation, ticket, task; any type
 * not caught by then is treated as a conversation. Tickets, tasks, announcements and conversations
 * open through callbacks read from the container, and a callback that is not set is skipped. The
 * calendar is reached through two providers instead.
 */
#include "features/notification/presentation/utils/notification_router.h"

#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/notification/domain/services/notification_target_openers.h"
#include "features/notification/presentation/widgets/external_invitation_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QCoroTask>

namespace {

using NT = NotificationType;

bool isTicketType(NT type) {
    return type == NT::workRequestAwaitingDecision || type == NT::workRequestStatusChanged ||
           type == NT::workRequestDecided || type == NT::workRequestOverdue ||
           type == NT::workRequestReceived;
}

// A type listed neither here nor in isTicketType falls through to the conversation branch.
// workRequestCommented counts as a task type, so it opens its task if it has one and its ticket
// otherwise.
bool isTaskType(NT type) {
    return type == NT::workRequestTaskAssigned || type == NT::workRequestTaskDueSoon ||
           type == NT::workRequestTaskOverdue || type == NT::workRequestTaskUpdated ||
           type == NT::workRequestTaskUnassigned || type == NT::workRequestTaskStatusChanged ||
           type == NT::workRequestTaskCompleted || type == NT::workRequestCommented;
}

// Makes a missing id and an empty one the same, so callers need a single isEmpty check.
QString nonEmpty(const std::optional<QString>& text) {
    return text.value_or(QString());
}

Navigator* rootNavigatorOf(QWidget* context) {
    Navigator* root = nullptr;
    // Each round searches again from the parent of the navigator just found, so the last hit is
    // the outermost one. If there is none above the widget, navigatorKey supplies it, and that may
    // still be null.
    for (Navigator* n = Navigator::of(context); n; n = Navigator::of(n->parentWidget())) {
        root = n;
    }
    return root ? root : navigatorKey.currentState();
}

// Dialogs, side sheets and bottom sheets above the current page close; pages stay.
void dismissOpenSheets(QWidget* context) {
    Navigator* navigator = rootNavigatorOf(context);
    // With a page, a side sheet and a dialog on the stack, two pops leave the page on top. The
    // depth check keeps the last route even if it is not a PageRoute.
    while (navigator && navigator->depth() > 1 &&
           !qobject_cast<PageRoute*>(navigator->currentRoute())) {
        // A refused pop leaves the same route on top, so without this exit the loop would never
        // end.
        if (!navigator->pop()) {
            break;
        }
    }
}

void openTicket(QWidget* context, ProviderContainer& container, const QString& ticketId) {
    const NotificationTargetOpeners& openers = container.read(notificationTargetOpenersProvider);
    if (openers.openTicket) {
        openers.openTicket(context, container, ticketId);
    }
}

// Started here and left to run: the sheet or the conversation owns what follows.
void runRouteTask(QCoro::Task<void> task) {
    Q_UNUSED(task);
}

} // namespace

const NotifierProvider<ValueNotifier<int>>
    notificationCalendarRequestsProvider({.name = "notificationCalendarRequests"});

void NotificationRouter::open(QWidget* context, const NotificationItem& item,
                              ProviderContainer& container) {
    dismissOpenSheets(context);
    const NT type = item.type;
    if (type == NT::calendarReminder) {
        // The event is handed over only with both its id and its start. Without them the calendar
        // is still requested below, just with no event to show. The event is set before the count
        // changes, so whoever reacts to the count finds it in place.
        if (item.eventId && !item.eventId->isEmpty() && item.startsAt) {
            container.read(pendingCalendarEventProvider)
                .set(PendingCalendarEvent{*item.eventId, *item.startsAt});
        }
        ValueNotifier<int>& requests = container.read(notificationCalendarRequestsProvider);
        // Counting up makes each reminder a change of its own: 4 becomes 5, then 6. A flag already
        // set to true would not change on the second tap.
        requests.set(requests.state() + 1);
        return;
    }
    if (type == NT::companyMemory) {
        const NotificationTargetOpeners& openers =
            container.read(notificationTargetOpenersProvider);
        if (openers.openAnnouncement) {
            openers.openAnnouncement(context, container, item.memoryId);
        }
        return;
    }
    if (type == NT::conversationExternalInvitation || type == NT::directChatExternalInvitation) {
        runRouteTask(ExternalInvitationSheet::show(context, item));
        return;
    }
    if (isTicketType(type)) {
        const QString ticketId = nonEmpty(item.workRequestId);
        if (ticketId.isEmpty()) {
            devLogAs<NotificationRouter>(QStringLiteral("Ticket notification %1 has no "
                                                        "work_request_id — tap ignored")
                                             .arg(item.id));
            return;
        }
        openTicket(context, container, ticketId);
        return;
    }
    if (isTaskType(type)) {
        const QString taskId = nonEmpty(item.taskId);
        const QString ticketId = nonEmpty(item.workRequestId);
        // The task id wins when both ids are there; the ticket is used only when the task id is
        // empty. A missing openTask callback does not lead to the ticket.
        if (!taskId.isEmpty()) {
            const NotificationTargetOpeners& openers =
                container.read(notificationTargetOpenersProvider);
            if (openers.openTask) {
                openers.openTask(context, container, taskId);
            }
        } else if (!ticketId.isEmpty()) {
            openTicket(context, container, ticketId);
        } else {
            devLogAs<NotificationRouter>(QStringLiteral("Task notification %1 has no task_id or "
                                                        "work_request_id — tap ignored")
                                             .arg(item.id));
        }
        return;
    }
    const QString slug = nonEmpty(item.conversationSlug);
    if (slug.isEmpty()) {
        return;
    }
    const NotificationTargetOpeners& openers = container.read(notificationTargetOpenersProvider);
    const QString mentionableId = nonEmpty(item.mentionableId);
    // Only a message with an id gives a place to scroll to, and that request goes out before the
    // conversation opens. Other items open the conversation without it.
    if (item.mentionableType == QStringLiteral("message") && !mentionableId.isEmpty()) {
        if (openers.scrollChatTo) {
            openers.scrollChatTo(container, mentionableId, slug);
        }
    }
    if (openers.openConversation) {
        openers.openConversation(context, container, slug, item.collectionHint, item.conversationId,
                                 item.isExternalEnabled);
    }
}

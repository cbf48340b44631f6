#pragma once

#include "features/notification/domain/entities/notification_item.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

class ProviderContainer;
class QWidget;

// Where a tapped notification leads: the sheets and dialogs open above the current page
// close, then its calendar event, announcement, invitation, ticket, task or conversation
// opens. A notification without the id its type needs opens nothing. Marking it read is
// the caller's part.
class NotificationRouter {
public:
    static constexpr char logName[] = "NotificationRouter";

    static void open(QWidget* context, const NotificationItem& item, ProviderContainer& container);
};

// Counts the reminders that asked for the event calendar; the shell shows that section on
// each.
extern const NotifierProvider<ValueNotifier<int>> notificationCalendarRequestsProvider;

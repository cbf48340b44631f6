#pragma once

#include <QString>

// The priority choice of the ticket and task forms.
enum class RequestTicketPriority { normal, scheduled, urgent };

// The priority a work request carries on the wire.
enum class WorkRequestPriority { medium, urgent };

inline WorkRequestPriority workRequestPriorityOf(RequestTicketPriority priority) {
    return priority == RequestTicketPriority::urgent ? WorkRequestPriority::urgent
                                                     : WorkRequestPriority::medium;
}

inline QString workRequestPriorityName(WorkRequestPriority priority) {
    return priority == WorkRequestPriority::urgent ? QStringLiteral("urgent")
                                                   : QStringLiteral("medium");
}

#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QString>

// The form rule: urgent is sent as urgent, normal and scheduled as medium.
inline WorkRequestPriority workRequestPriorityOf(RequestTicketPriority priority) {
    return priority == RequestTicketPriority::urgent ? WorkRequestPriority::urgent
                                                     : WorkRequestPriority::medium;
}

inline QString workRequestPriorityName(WorkRequestPriority priority) {
    return WorkRequestPriorityApi::apiValue(priority);
}

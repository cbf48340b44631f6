/*
 * Builds a partial edit in which an untouched value adds no part, so a default request gives an
 * empty form.
 */
#include "features/request_ticket/domain/entities/update_ticket_task_request.h"

#include "utils/format/util_date_time_parser.h"

RequestTicketFormFields UpdateTicketTaskRequest::toFormFields() const {
    RequestTicketFormFields form;
    if (title) {
        form.append({QStringLiteral("title"), title->trimmed()});
    }
    // A description that is set but blank goes out as an empty value.
    if (description) {
        form.append({QStringLiteral("description"), description->trimmed()});
    }
    if (priority) {
        form.append({QStringLiteral("priority"), WorkRequestPriorityApi::apiValue(*priority)});
    }
    if (assigneeId) {
        form.append({QStringLiteral("assignee_id"), *assigneeId});
    }
    // The flag decides alone: a due date set without it is not sent.
    if (dueChanged) {
        form.append({QStringLiteral("due_date"),
                     dueDate ? UtilDateTimeParser::formatForApiAsUtc(*dueDate) : QString()});
    }
    return form;
}

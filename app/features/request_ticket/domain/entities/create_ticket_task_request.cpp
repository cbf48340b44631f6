/*
 * Flattens a task request into name and value pairs for a form. Title, description, priority and
 * the proof flag are there for every task, while an optional value adds its pair only when it is
 * set.
 */
#include "features/request_ticket/domain/entities/create_ticket_task_request.h"

#include "utils/format/util_date_time_parser.h"

RequestTicketFormFields CreateTicketTaskRequest::toFormFields() const {
    // The flag is sent as "0" when false rather than left out, and the title may end up empty
    // after trimming.
    RequestTicketFormFields form{
        {QStringLiteral("title"), title.trimmed()},
        {QStringLiteral("description"), description.trimmed()},
        {QStringLiteral("priority"), WorkRequestPriorityApi::apiValue(priority)},
        {QStringLiteral("requires_proof"),
         requiresProof ? QStringLiteral("1") : QStringLiteral("0")},
    };
    // Only an unset optional is skipped; one that holds an empty text still adds its key.
    if (trackingCode) {
        form.append({QStringLiteral("tracking_code"), *trackingCode});
    }
    appendRequestTicketIndexedFields(form, QStringLiteral("assignee_ids"), assigneeIds);
    if (parentId) {
        form.append({QStringLiteral("parent_id"), *parentId});
    }
    if (stepNo) {
        form.append({QStringLiteral("step_no"), QString::number(*stepNo)});
    }
    if (dueDate) {
        form.append({QStringLiteral("due_date"), UtilDateTimeParser::formatForApiAsUtc(*dueDate)});
    }
    if (projectId) {
        form.append({QStringLiteral("project_id"), *projectId});
    }
    appendRequestTicketIndexedFields(form, QStringLiteral("attachment_ids"), attachmentIds);
    return form;
}

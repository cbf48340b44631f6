/*
 * Builds the form that edits a ticket: four parts that are always there, then the amount, the
 * answers and the attachment ids.
 */
#include "features/request_ticket/domain/entities/update_work_request_request.h"

#include "utils/format/util_date_time_parser.h"

RequestTicketFormFields UpdateWorkRequestRequest::toFormFields() const {
    RequestTicketFormFields form{
        {QStringLiteral("title"), title.trimmed()},
        {QStringLiteral("description"), description.trimmed()},
        {QStringLiteral("priority"), WorkRequestPriorityApi::apiValue(priority)},
        {QStringLiteral("due_date"),
         dueDate ? UtilDateTimeParser::formatForApiAsUtc(*dueDate) : QString()},
    };
    // A blank amount adds no part, unlike a blank description, which is sent empty.
    if (amount && !amount->trimmed().isEmpty()) {
        form.append({QStringLiteral("amount"), amount->trimmed()});
    }
    appendRequestTicketAnswerFields(form, answers);
    // An empty list adds no part at all.
    appendRequestTicketIndexedFields(form, QStringLiteral("attachment_ids"), attachmentIds);
    return form;
}

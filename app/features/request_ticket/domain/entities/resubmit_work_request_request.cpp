/*
 * Builds the form that sends a returned ticket again: four fixed parts, then the answered fields.
 * The id is not among the parts. A missing due date still gives a part, with an empty value.
 */
#include "features/request_ticket/domain/entities/resubmit_work_request_request.h"

#include "utils/format/util_date_time_parser.h"

RequestTicketFormFields ResubmitWorkRequestRequest::toFormFields() const {
    RequestTicketFormFields form{
        {QStringLiteral("title"), title.trimmed()},
        {QStringLiteral("description"), description.trimmed()},
        {QStringLiteral("priority"), WorkRequestPriorityApi::apiValue(priority)},
        {QStringLiteral("due_date"),
         dueDate ? UtilDateTimeParser::formatForApiAsUtc(*dueDate) : QString()},
    };
    appendRequestTicketAnswerFields(form, answers);
    return form;
}

/*
 * Builds the form of a new ticket. The template id, title and priority always go in; the other
 * single values follow only when they hold something. The answers and the indexed attachment ids
 * come last, so the parts keep one fixed order.
 */
#include "features/request_ticket/domain/entities/submit_work_request_request.h"

#include "utils/format/util_date_time_parser.h"

RequestTicketFormFields SubmitWorkRequestRequest::toFormFields() const {
    RequestTicketFormFields form{
        {QStringLiteral("template_id"), templateId},
        {QStringLiteral("title"), title.trimmed()},
        {QStringLiteral("priority"), WorkRequestPriorityApi::apiValue(priority)},
    };
    const QString trimmedDescription = description.trimmed();
    if (!trimmedDescription.isEmpty()) {
        form.append({QStringLiteral("description"), trimmedDescription});
    }
    if (dueDate) {
        form.append({QStringLiteral("due_date"), UtilDateTimeParser::formatForApiAsUtc(*dueDate)});
    }
    if (amount && !amount->trimmed().isEmpty()) {
        form.append({QStringLiteral("amount"), amount->trimmed()});
    }
    // Pairs each part name with a pointer to its member, so one loop applies the same rule to all
    // of them. The order here is the order sent.
    const std::pair<const char*, const std::optional<QString>*> ids[] = {
        {"handling_department_id", &handlingDepartmentId},
        {"assignee_id", &assigneeId},
        {"client_id", &clientId},
        {"on_behalf_of_user_id", &onBehalfOfUserId},
        {"project_id", &projectId},
    };
    for (const auto& [name, id] : ids) {
        // The first test is for a value being present, the second for it not being empty. Ids are
        // sent untrimmed.
        if (*id && !(*id)->isEmpty()) {
            form.append({QString::fromLatin1(name), **id});
        }
    }
    if (relatedTrackingCode && !relatedTrackingCode->trimmed().isEmpty()) {
        form.append({QStringLiteral("related_tracking_code"), relatedTrackingCode->trimmed()});
    }
    appendRequestTicketAnswerFields(form, answers);
    appendRequestTicketIndexedFields(form, QStringLiteral("attachment_ids"), attachmentIds);
    return form;
}

/*
 * Reads one ticket object, key by key, into the domain record that lists use and that the detail
 * embeds. Texts, flags and numbers go through the strict readers, enum texts through the converter
 * of their type, and dates through the shared date parser.
 */
#include "features/request_ticket/data/models/work_request_model.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/domain/entities/work_request_date.h"

WorkRequest WorkRequestModel::toEntity() const {
    using json_fields::strictText;
    const QJsonObject& json = json_;
    // Passing a default text makes `strictText` return a plain text; without it the result is
    // optional. Keys read with `none` therefore become empty when missing, whereas the others stay
    // unset, as for a ticket without an assignee.
    const QString none;
    WorkRequest row;
    row.id = strictText(json, QStringLiteral("id"), none);
    row.trackingCode = strictText(json, QStringLiteral("tracking_code"), none);
    row.title = strictText(json, QStringLiteral("title"), none);
    // The three enum texts are passed on as optionals, so the converter also decides what a
    // missing key means.
    row.status = WorkRequestStatusApi::fromApiValue(strictText(json, QStringLiteral("status")));
    row.boardStatus =
        WorkRequestBoardStatusApi::fromApiValue(strictText(json, QStringLiteral("board_status")));
    row.priority =
        WorkRequestPriorityApi::fromApiValue(strictText(json, QStringLiteral("priority")));
    row.dueDate = parseWorkRequestDate(json.value(QStringLiteral("due_date")));
    row.amount = strictText(json, QStringLiteral("amount"));
    row.currency = strictText(json, QStringLiteral("currency"));
    row.requesterId = strictText(json, QStringLiteral("requester_id"), none);
    row.requesterName = strictText(json, QStringLiteral("requester_name"), none);
    row.requesterProfile = strictText(json, QStringLiteral("requester_profile"));
    row.requesterPosition = strictText(json, QStringLiteral("requester_position"));
    row.isExternalRequester =
        json_fields::strictBool(json, QStringLiteral("is_external_requester")).value_or(false);
    row.departmentName = strictText(json, QStringLiteral("department_name"));
    row.clientName = strictText(json, QStringLiteral("client_name"));
    row.onBehalfOfUserId = strictText(json, QStringLiteral("on_behalf_of_user_id"));
    row.onBehalfOfName = strictText(json, QStringLiteral("on_behalf_of_name"));
    row.onBehalfOfProfile = strictText(json, QStringLiteral("on_behalf_of_profile"));
    row.assigneeId = strictText(json, QStringLiteral("assignee_id"));
    row.assigneeName = strictText(json, QStringLiteral("assignee_name"));
    row.assigneeProfile = strictText(json, QStringLiteral("assignee_profile"));
    row.templateId = strictText(json, QStringLiteral("template_id"), none);
    row.templateName = strictText(json, QStringLiteral("template_name"), none);
    row.kind = strictText(json, QStringLiteral("kind"), none);
    // Assigned only when present, which leaves the record's own default for a ticket without a
    // current step instead of forcing a 0.
    if (const std::optional<qint64> step =
            json_fields::strictTruncatedInt(json, QStringLiteral("current_step_no"))) {
        row.currentStepNo = static_cast<int>(*step);
    }
    row.currentStepName = strictText(json, QStringLiteral("current_step_name"));
    // Unlike the current step, a missing count becomes 0.
    row.stepCount = static_cast<int>(
        json_fields::strictTruncatedInt(json, QStringLiteral("step_count")).value_or(0));
    row.movementStartedAt = parseWorkRequestDate(json.value(QStringLiteral("movement_started_at")));
    // A missing or unreadable creation time is the reading time: the lists only show it.
    const std::optional<QDateTime> created =
        parseWorkRequestDate(json.value(QStringLiteral("created_at")));
    // The fallback is taken anew at each read, so the same ticket without a usable time gets a
    // different value when it is loaded again. Do not compare or store it as a fixed time.
    row.createdAt = created ? *created : QDateTime::currentDateTime();
    return row;
}

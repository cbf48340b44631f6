/*
 * Holds the values of a new ticket, which toFormFields() turns into the parts to send.
 */
#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// A new ticket, raised from a template.
struct SubmitWorkRequestRequest {
    QString templateId;
    QString title;
    QString description;
    WorkRequestPriority priority = WorkRequestPriority::medium;
    std::optional<QDateTime> dueDate;
    // Kept as text; it is sent trimmed and left out when it holds only spaces.
    std::optional<QString> amount;
    RequestTicketAnswers answers;
    // Uploaded file ids.
    QStringList attachmentIds;
    // This id and the four below are sent as they stand, and left out when none or empty.
    std::optional<QString> handlingDepartmentId;
    std::optional<QString> assigneeId;
    std::optional<QString> clientId;
    std::optional<QString> onBehalfOfUserId;
    std::optional<QString> projectId;
    // Unlike the ids above, this is trimmed before it is tested and sent.
    std::optional<QString> relatedTrackingCode;

    // Optional values that are empty are left out.
    RequestTicketFormFields toFormFields() const;

    bool operator==(const SubmitWorkRequestRequest&) const = default;
};

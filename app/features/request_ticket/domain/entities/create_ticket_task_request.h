#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// A task made from a ticket step, a sub-task or a standalone task.
struct CreateTicketTaskRequest {
    // The ticket the task is made from.
    std::optional<QString> trackingCode;
    // The approval step it answers.
    std::optional<int> stepNo;
    QString title;
    QString description;
    QStringList assigneeIds;
    WorkRequestPriority priority = WorkRequestPriority::medium;
    std::optional<QDateTime> dueDate;
    std::optional<QString> projectId;
    bool requiresProof = false;
    QStringList attachmentIds;
    // The parent task.
    std::optional<QString> parentId;

    RequestTicketFormFields toFormFields() const;

    bool operator==(const CreateTicketTaskRequest&) const = default;
};

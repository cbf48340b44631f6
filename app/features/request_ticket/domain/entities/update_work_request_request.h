#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// An edit of a ticket its requester may still change.
struct UpdateWorkRequestRequest {
    // The ticket.
    QString id;
    QString title;
    QString description;
    WorkRequestPriority priority = WorkRequestPriority::medium;
    std::optional<QDateTime> dueDate;
    std::optional<QString> amount;
    RequestTicketAnswers answers;
    QStringList attachmentIds;

    // The description and the due date are always sent: empty clears them.
    RequestTicketFormFields toFormFields() const;

    bool operator==(const UpdateWorkRequestRequest&) const = default;
};

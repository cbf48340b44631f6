#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"

#include <QDateTime>
#include <QString>

#include <optional>

// An edit of a task made from a ticket. A value that is none is not sent.
struct UpdateTicketTaskRequest {
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<WorkRequestPriority> priority;
    std::optional<QString> assigneeId;
    // The due date is sent only when it changed; changed to none clears it.
    bool dueChanged = false;
    std::optional<QDateTime> dueDate;

    RequestTicketFormFields toFormFields() const;

    bool operator==(const UpdateTicketTaskRequest&) const = default;
};

#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A ticket sent back for revision, sent again.
struct ResubmitWorkRequestRequest {
    QString id;
    QString title;
    QString description;
    WorkRequestPriority priority = WorkRequestPriority::medium;
    std::optional<QDateTime> dueDate;
    RequestTicketAnswers answers;

    // No amount and no attachments; the description and the due date are always sent.
    RequestTicketFormFields toFormFields() const;

    bool operator==(const ResubmitWorkRequestRequest&) const = default;
};

#pragma once

#include "features/request_ticket/domain/entities/record_history.h"
#include "features/request_ticket/domain/entities/request_ticket_answer.h"
#include "features/request_ticket/domain/entities/request_ticket_attachment.h"
#include "features/request_ticket/domain/entities/request_ticket_field.h"
#include "features/request_ticket/domain/entities/work_request.h"
#include "features/request_ticket/domain/entities/work_request_approval.h"
#include "features/request_ticket/domain/entities/work_request_panel.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Everything the review page shows of one ticket.
struct WorkRequestDetail {
    WorkRequest request;
    std::optional<QString> description;
    QList<WorkRequestApproval> approvals;
    // The submitted form, in the order sent.
    QList<RequestTicketField> fields;
    // The submitted answers by field key.
    QHash<QString, RequestTicketAnswer> answers;
    QList<RequestTicketAttachment> attachments;
    WorkRequestPanel panel;
    QList<RecordHistoryEntry> history;
    QList<RecordStatusChange> statusHistory;

    // The user's turn on a support ticket still in review.
    bool canAccept() const;
    // The user's turn on a request-form ticket.
    bool canDecide() const;
    // The requester, before the ticket moved on the board and before any step was decided.
    bool canEdit() const;
    // The step the panel names as current; none without one or when no step matches.
    std::optional<WorkRequestApproval> currentApproval() const;
    // An empty answer for a key that was not answered.
    RequestTicketAnswer answerFor(const QString& key) const;

    bool operator==(const WorkRequestDetail&) const = default;
};

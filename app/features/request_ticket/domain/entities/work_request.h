#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One ticket as every ticket list, board, table and detail shows it.
struct WorkRequest {
    QString id;
    QString trackingCode;
    QString title;
    WorkRequestStatus status = WorkRequestStatus::inReview;
    WorkRequestBoardStatus boardStatus = WorkRequestBoardStatus::pending;
    WorkRequestPriority priority = WorkRequestPriority::medium;
    std::optional<QDateTime> dueDate;
    std::optional<QString> amount;
    std::optional<QString> currency;
    QString requesterId;
    QString requesterName;
    std::optional<QString> requesterProfile;
    std::optional<QString> requesterPosition;
    bool isExternalRequester = false;
    std::optional<QString> departmentName;
    std::optional<QString> clientName;
    std::optional<QString> onBehalfOfUserId;
    std::optional<QString> onBehalfOfName;
    std::optional<QString> onBehalfOfProfile;
    std::optional<QString> assigneeId;
    std::optional<QString> assigneeName;
    std::optional<QString> assigneeProfile;
    QString templateId;
    QString templateName;
    // "support" for support tickets, "internal" for request-form tickets.
    QString kind;
    std::optional<int> currentStepNo;
    std::optional<QString> currentStepName;
    int stepCount = 0;
    // When the ticket started moving on the board.
    std::optional<QDateTime> movementStartedAt;
    QDateTime createdAt;

    // The kind is exactly "support"; any other spelling is a request-form ticket.
    bool isSupport() const;
    // A support ticket already on the board and not rejected.
    bool isMovable() const;
    // Only ongoing and completed are targets, and never the ticket's own lane.
    bool canMoveTo(WorkRequestBoardStatus target) const;
    WorkRequest movedTo(WorkRequestBoardStatus target) const;
    // "dd MMM yyyy hh:mm a", local.
    QString formattedCreatedAt() const;
    // "dd MMM yyyy", or "—" without a due date.
    QString formattedDueDate() const;
    // "dd MMM yyyy hh:mm a", or "—" without a due date.
    QString formattedDueAt() const;
    // Past its due date, whatever its status.
    bool isOverdue() const;
    bool isOverdueAt(const QDateTime& now) const;
    // What the forms show, never what they seed: scheduled with a due date, else urgent or
    // normal by the priority.
    RequestTicketPriority priorityChoice() const;

    bool operator==(const WorkRequest&) const = default;
};

/*
 * Answers questions about one ticket from its own fields: where it may move on the board, how its
 * dates read and whether it is late. The move rules build on each other, as canMoveTo() asks
 * isMovable(), which asks isSupport().
 */
#include "features/request_ticket/domain/entities/work_request.h"

#include "utils/format/util_date_time_parser.h"

bool WorkRequest::isSupport() const {
    return kind == QLatin1String("support");
}

bool WorkRequest::isMovable() const {
    return isSupport() && boardStatus != WorkRequestBoardStatus::pending &&
           boardStatus != WorkRequestBoardStatus::rejected;
}

bool WorkRequest::canMoveTo(WorkRequestBoardStatus target) const {
    const bool targetIsOpen =
        target == WorkRequestBoardStatus::ongoing || target == WorkRequestBoardStatus::completed;
    // An ongoing support ticket can move to completed and a completed one back to ongoing.
    return isMovable() && targetIsOpen && target != boardStatus;
}

// Returns a changed copy and does not check canMoveTo(), so the caller has to ask first. The
// status and movementStartedAt stay as they were.
WorkRequest WorkRequest::movedTo(WorkRequestBoardStatus target) const {
    WorkRequest moved = *this;
    moved.boardStatus = target;
    return moved;
}

QString WorkRequest::formattedCreatedAt() const {
    return UtilDateTimeParser::formatDateWithAmPm(createdAt);
}

QString WorkRequest::formattedDueDate() const {
    return dueDate ? UtilDateTimeParser::formatDateShort(*dueDate) : QStringLiteral("—");
}

QString WorkRequest::formattedDueAt() const {
    return dueDate ? UtilDateTimeParser::formatDateWithAmPm(*dueDate) : QStringLiteral("—");
}

bool WorkRequest::isOverdue() const {
    return isOverdueAt(QDateTime::currentDateTime());
}

bool WorkRequest::isOverdueAt(const QDateTime& now) const {
    // The comparison is strict: a ticket due exactly at `now` is not overdue yet.
    return dueDate && *dueDate < now;
}

RequestTicketPriority WorkRequest::priorityChoice() const {
    // The due date is tested first, so an urgent ticket with one shows as scheduled.
    if (dueDate) {
        return RequestTicketPriority::scheduled;
    }
    return priority == WorkRequestPriority::urgent ? RequestTicketPriority::urgent
                                                   : RequestTicketPriority::normal;
}

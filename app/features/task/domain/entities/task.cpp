/*
 * Answers what a user may do with a task, from its status, its board lane and the member ids on
 * it. Status and lane are separate: a task can be open yet rejected on the board, and then it no
 * longer moves. Nothing here changes a task; a move yields a copy.
 */
#include "features/task/domain/entities/task.h"

#include "utils/format/util_date_time_parser.h"

namespace {

// With no user nothing matches, not even the empty id that a missing key leaves behind.
bool isUser(const std::optional<QString>& userId, const QString& memberId) {
    return userId.has_value() && *userId == memberId;
}

} // namespace

bool Task::isMovable() const {
    // A task without a lane is not equal to rejected, so it counts as movable.
    return status == TaskStatus::open && boardStatus != WorkRequestBoardStatus::rejected;
}

bool Task::canMoveTo(WorkRequestBoardStatus target) const {
    // The first rule that applies decides; the order matters (a completed task that needs
    // proof is refused by the first rule, not the fifth).
    if (status != TaskStatus::open) {
        return false;
    }
    if (boardStatus == WorkRequestBoardStatus::rejected) {
        return false;
    }
    if (boardStatus == target) {
        return false;
    }
    switch (target) {
    case WorkRequestBoardStatus::ongoing:
    case WorkRequestBoardStatus::rejected:
        return boardStatus == WorkRequestBoardStatus::todo ||
               boardStatus == WorkRequestBoardStatus::pending;
    case WorkRequestBoardStatus::completed:
        // The current lane is not looked at, so a task without one can still be completed.
        return !requiresProof;
    case WorkRequestBoardStatus::pending:
    case WorkRequestBoardStatus::todo:
        return false;
    }
    return false;
}

// Does not ask canMoveTo; the caller does that first. Targets other than completed leave the
// status as it was.
Task Task::movedTo(WorkRequestBoardStatus target) const {
    Task moved = *this;
    moved.boardStatus = target;
    if (target == WorkRequestBoardStatus::completed) {
        moved.status = TaskStatus::completed;
    }
    return moved;
}

bool Task::canBeEditedBy(const std::optional<QString>& userId) const {
    return status == TaskStatus::open && isUser(userId, createdBy);
}

bool Task::canBeSplitBy(const std::optional<QString>& userId) const {
    return isMovable() && !parentId.has_value() && isUser(userId, assigneeId);
}

bool Task::canBeForceCompletedBy(const std::optional<QString>& userId) const {
    // isUser must stay ahead of *userId, because it rules out none before the dereference.
    return status == TaskStatus::open && boardStatus != WorkRequestBoardStatus::rejected &&
           !workRequestStepNo.has_value() && isUser(userId, createdBy) && *userId != assigneeId;
}

bool Task::needsProofFrom(const std::optional<QString>& userId) const {
    // Once a task is no longer open nobody may force-complete it, so this then equals
    // requiresProof for everyone.
    return requiresProof && !canBeForceCompletedBy(userId);
}

bool Task::isOverdue() const {
    return isOverdueAt(QDateTime::currentDateTime());
}

bool Task::isOverdueAt(const QDateTime& now) const {
    // Strictly earlier: a task due exactly at `now` is not overdue yet.
    return dueAt.has_value() && status == TaskStatus::open && *dueAt < now;
}

bool Task::hasAssigneeName() const {
    return !assigneeName.isEmpty();
}

QString Task::formattedDueAt() const {
    return dueAt ? UtilDateTimeParser::formatDateWithAmPm(*dueAt) : QString();
}

QString Task::formattedCreatedAt() const {
    return UtilDateTimeParser::formatDateWithAmPm(createdAt);
}

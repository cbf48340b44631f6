#pragma once

#include "features/attachment/domain/entities/attachment_model.h"
#include "features/request_ticket/domain/entities/record_history.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/task_enums.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A file on a task, ready for display.
struct TaskAttachment {
    QString id;
    // Empty when the server gave no name.
    QString fileName;
    // The formatted size; empty for a size of 0 or none.
    QString sizeLabel;
    // Set only for an image that is not purged and has an address.
    std::optional<QString> previewUrl;
    // The file to open or download; none when it cannot be opened (purged, no address).
    std::optional<AttachmentModel> attachment;

    bool operator==(const TaskAttachment&) const = default;
};

// The request ticket a task was made from. Its other keys are type-checked, not kept.
struct TaskSourceTicket {
    QString id;

    bool operator==(const TaskSourceTicket&) const = default;
};

// That the server reported group progress for the task; only its presence counts.
struct TaskGroupProgress {
    bool operator==(const TaskGroupProgress&) const = default;
};

// A piece of work one member gives another (or themself). Immutable: every change makes a
// new record. Tasks compare by identity, so there is no operator==; lists and notifiers find
// a task by its `id`.
struct Task {
    QString id;
    // The human code of the task.
    QString trackingCode;
    QString title;
    QString description;
    TaskStatus status = TaskStatus::open;
    // None when the server sent no lane at all (such a task cannot move to ongoing or rejected).
    std::optional<WorkRequestBoardStatus> boardStatus;
    TaskPriority priority = TaskPriority::medium;
    QString assigneeId;
    QString assigneeName;
    std::optional<QString> assigneeProfile;
    QString createdBy;
    QString creatorName;
    std::optional<QString> creatorProfile;
    // Local time.
    std::optional<QDateTime> dueAt;
    int round = 1;
    std::optional<QString> reopenRemark;
    std::optional<QString> rejectRemark;
    bool requiresProof = false;
    // Set on subtasks.
    std::optional<QString> parentId;
    std::optional<QString> projectName;
    std::optional<TaskGroupProgress> groupProgress;
    QList<Task> subtasks;
    QList<RecordStatusChange> statusHistory;
    QList<RecordHistoryEntry> history;
    // The request ticket the task belongs to.
    std::optional<QString> workRequestId;
    // Set when the task was made for a step of a ticket.
    std::optional<int> workRequestStepNo;
    TaskSource source = TaskSource::standalone;
    std::optional<TaskSourceTicket> sourceTicket;
    // Local time; the time of reading when the server sent none.
    QDateTime createdAt;
    std::optional<QString> clientName;
    std::optional<QString> positionName;
    std::optional<QString> departmentName;
    QList<TaskAttachment> attachments;

    // The rules below take the current user's member id, which may be none.

    // Open and not rejected.
    bool isMovable() const;
    // Whether a drag on the board may move the task to `target`: never back to pending or
    // todo, to ongoing or rejected only from pending or todo, to completed from any other
    // lane unless proof is needed (that goes through the detail page with a note).
    bool canMoveTo(WorkRequestBoardStatus target) const;
    // A copy in `target`; completed also completes the task. The lists are shared.
    Task movedTo(WorkRequestBoardStatus target) const;
    // Open, and the user created it.
    bool canBeEditedBy(const std::optional<QString>& userId) const;
    // Movable, not a subtask itself, and the user is its assignee.
    bool canBeSplitBy(const std::optional<QString>& userId) const;
    // Open, not rejected, not made for a ticket step, created by the user for someone else.
    bool canBeForceCompletedBy(const std::optional<QString>& userId) const;
    // Proof is required of anyone who may not force-complete the task.
    bool needsProofFrom(const std::optional<QString>& userId) const;
    // Open and past its due date.
    bool isOverdue() const;
    bool isOverdueAt(const QDateTime& now) const;
    bool hasAssigneeName() const;
    // "dd MMM yyyy hh:mm a", local; empty without a due date.
    QString formattedDueAt() const;
    // "dd MMM yyyy hh:mm a", local.
    QString formattedCreatedAt() const;
};

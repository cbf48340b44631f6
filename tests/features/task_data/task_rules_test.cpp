/*
 * Pins down the rules a task answers by itself: which lanes it may move to, who may change it,
 * when it is movable or overdue, and how its dates and enum values read. The tests get a task from
 * taskIn, which takes a lane and a proof flag, then set the few fields a rule reads and compare
 * the answers. The larger rule sets are tables of cases run in a loop, where each row prints
 * enough to identify itself on failure. No test shares state with another.
 */
#include "task_data_fixture.h"

#include "features/task/domain/entities/task.h"
#include "pinned_local_zone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Lane = WorkRequestBoardStatus;

// Board order matters here: allowedTargets pairs each entry with the letter at the same index, so
// a lane added or moved here needs the same change in its letters and its loop bound.
constexpr Lane kTargets[] = {Lane::pending, Lane::todo, Lane::ongoing, Lane::completed,
                             Lane::rejected};

// The allowed targets as one letter per lane in board order (p, t, o, c, r), "." where the
// move is refused: "..ocr" allows ongoing, completed and rejected.
std::string allowedTargets(const Task& task) {
    // The array also holds the terminating zero, which the loop never reaches because it stops at
    // index 4.
    const char letters[] = "ptocr";
    std::string allowed;
    for (int i = 0; i < 5; ++i) {
        allowed += task.canMoveTo(kTargets[i]) ? letters[i] : '.';
    }
    return allowed;
}

TEST(TaskRules, CanMoveToFollowsTheSixStepsForEveryLaneStatusAndProof) {
    struct Case {
        TaskStatus status;
        std::optional<Lane> lane;
        bool proof;
        // Compared with a std::string on the other side, so the characters are compared and not
        // the pointers.
        const char* allowed;
    } const cases[] = {
        {TaskStatus::open, Lane::pending, false, "..ocr"},
        {TaskStatus::open, Lane::todo, false, "..ocr"},
        {TaskStatus::open, Lane::pending, true, "..o.r"},
        {TaskStatus::open, Lane::todo, true, "..o.r"},
        {TaskStatus::open, Lane::ongoing, false, "...c."},
        {TaskStatus::open, Lane::ongoing, true, "....."},
        // Completed is its own lane, and ongoing or rejected need todo or pending.
        {TaskStatus::open, Lane::completed, false, "....."},
        {TaskStatus::open, Lane::rejected, false, "....."},
        {TaskStatus::open, Lane::rejected, true, "....."},
        // Without a lane only completed is open to it (rule 4 needs todo or pending).
        {TaskStatus::open, std::nullopt, false, "...c."},
        {TaskStatus::open, std::nullopt, true, "....."},
        {TaskStatus::completed, Lane::todo, false, "....."},
        {TaskStatus::completed, Lane::ongoing, false, "....."},
        {TaskStatus::verified, Lane::pending, false, "....."},
        {TaskStatus::verified, std::nullopt, false, "....."},
    };
    for (const Case& c : cases) {
        Task task = taskIn(c.lane, c.proof);
        task.status = c.status;
        EXPECT_EQ(allowedTargets(task), c.allowed)
            << task_enums::toString(c.status).toStdString() << " in "
            << (c.lane ? request_ticket_enums::toString(*c.lane).toStdString() : "no lane")
            << (c.proof ? " with proof" : "");
    }
}

// Four rules are asked of the same task and user. Editing belongs to the creator until the task is
// completed, and splitting to the assignee unless the task is a subtask or rejected. In these rows
// proof is needed exactly when the task asks for it and the user may not force-complete it.
TEST(TaskRules, WhoMayEditSplitForceCompleteAndMustProve) {
    // These two ids have to match the creator and assignee that taskIn puts on a task, or the rows
    // naming them would test strangers.
    const QString creator = QStringLiteral("u-creator");
    const QString assignee = QStringLiteral("u-assignee");
    const QString both = QStringLiteral("u-both");
    Task proofTask = taskIn(Lane::ongoing, true);
    // The variants copy proofTask and change one trait, so a differing answer can only come from
    // that trait.
    Task selfAssigned = proofTask;
    selfAssigned.createdBy = both;
    selfAssigned.assigneeId = both;
    Task ticketStep = proofTask;
    ticketStep.workRequestStepNo = 2;
    Task subtask = taskIn(Lane::todo);
    subtask.parentId = QStringLiteral("task-0");
    Task rejected = taskIn(Lane::rejected, true);
    Task completed = taskIn(Lane::completed, true);
    completed.status = TaskStatus::completed;
    Task withoutLane = taskIn(std::nullopt);
    Task plain = taskIn(Lane::pending);

    struct Case {
        const char* what;
        // The rows refer to the tasks above without copying them, so those must stay alive and
        // unchanged until the loop has finished.
        const Task& task;
        // Nobody signed in (nullopt) and an empty id are separate rows with the same answers: no
        // rights at all, and proof still needed.
        std::optional<QString> user;
        bool edit;
        bool split;
        bool forceComplete;
        bool needsProof;
    } const cases[] = {
        {"creator of a task needing proof", proofTask, creator, true, false, true, false},
        {"assignee of a task needing proof", proofTask, assignee, false, true, false, true},
        {"a stranger", proofTask, QStringLiteral("u-other"), false, false, false, true},
        {"no signed-in user", proofTask, std::nullopt, false, false, false, true},
        {"an empty user id", proofTask, QString(), false, false, false, true},
        {"creator who is also the assignee", selfAssigned, both, true, true, false, true},
        {"creator of a ticket step task", ticketStep, creator, true, false, false, true},
        {"assignee of a ticket step task", ticketStep, assignee, false, true, false, true},
        {"assignee of a subtask", subtask, assignee, false, false, false, false},
        {"creator of a subtask", subtask, creator, true, false, true, false},
        {"creator of a rejected task", rejected, creator, true, false, false, true},
        {"assignee of a rejected task", rejected, assignee, false, false, false, true},
        {"creator of a completed task", completed, creator, false, false, false, true},
        {"assignee of a task without lane", withoutLane, assignee, false, true, false, false},
        {"creator of a task without proof", plain, creator, true, false, true, false},
        {"assignee of a task without proof", plain, assignee, false, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.task.canBeEditedBy(c.user), c.edit) << c.what;
        EXPECT_EQ(c.task.canBeSplitBy(c.user), c.split) << c.what;
        EXPECT_EQ(c.task.canBeForceCompletedBy(c.user), c.forceComplete) << c.what;
        EXPECT_EQ(c.task.needsProofFrom(c.user), c.needsProof) << c.what;
    }
}

// Having no lane does not stop a move, while the rejected lane does. The last task is refused
// although its lane is completed and not rejected, because its status is no longer open.
TEST(TaskRules, MovableOnlyWhileOpenAndNotRejected) {
    EXPECT_TRUE(taskIn(Lane::ongoing).isMovable());
    EXPECT_TRUE(taskIn(std::nullopt).isMovable());
    EXPECT_FALSE(taskIn(Lane::rejected).isMovable());
    Task verified = taskIn(Lane::completed);
    verified.status = TaskStatus::verified;
    EXPECT_FALSE(verified.isMovable());
}

TEST(TaskRules, MovedToChangesTheLaneAndCompletesOnlyInTheCompletedLane) {
    Task task = taskIn(Lane::todo);
    // Both lists get an element so that the address comparison below means something: two empty
    // lists could have equal data pointers without sharing anything.
    task.subtasks.append(taskIn(Lane::todo));
    task.attachments.append(TaskAttachment{QStringLiteral("a-1")});

    const Task ongoing = task.movedTo(Lane::ongoing);
    EXPECT_EQ(ongoing.boardStatus, Lane::ongoing);
    EXPECT_EQ(ongoing.status, TaskStatus::open);
    EXPECT_EQ(ongoing.id, task.id);
    EXPECT_EQ(ongoing.createdAt, task.createdAt);

    const Task done = ongoing.movedTo(Lane::completed);
    EXPECT_EQ(done.boardStatus, Lane::completed);
    EXPECT_EQ(done.status, TaskStatus::completed);
    // The lists are shared with the task it was made from, not copied.
    EXPECT_EQ(done.subtasks.constData(), task.subtasks.constData());
    // constData gives the address without detaching. Calling data() on the non-const task would
    // detach the shared list and make the addresses differ.
    EXPECT_EQ(done.attachments.constData(), task.attachments.constData());
    // The original stays as it was.
    EXPECT_EQ(task.boardStatus, Lane::todo);
    EXPECT_EQ(task.status, TaskStatus::open);
}

TEST(TaskRules, OverdueOnlyWhileOpen) {
    // A fixed moment, so the cases one minute either side and the one exactly on it do not depend
    // on the clock. A task due at exactly this moment is not overdue yet.
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    const QDateTime past = now.addSecs(-60);
    const QDateTime future = now.addSecs(60);
    struct Case {
        TaskStatus status;
        std::optional<QDateTime> due;
        bool overdue;
    } const cases[] = {
        {TaskStatus::open, past, true},       {TaskStatus::open, future, false},
        {TaskStatus::open, now, false},       {TaskStatus::open, std::nullopt, false},
        {TaskStatus::completed, past, false}, {TaskStatus::verified, past, false},
    };
    for (const Case& c : cases) {
        Task task = taskIn(Lane::ongoing);
        task.status = c.status;
        task.dueAt = c.due;
        EXPECT_EQ(task.isOverdueAt(now), c.overdue)
            << task_enums::toString(c.status).toStdString()
            << (c.due ? c.due->toString(Qt::ISODate).toStdString() : " without due date");
    }
    // isOverdue takes no moment to compare with, so the due date lies far enough back to be past
    // whenever the test runs.
    Task longAgo = taskIn(Lane::todo);
    longAgo.dueAt = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    EXPECT_TRUE(longAgo.isOverdue());
}

TEST(TaskRules, FormattedDatesAreLocalWithAmPm) {
    // Must exist before the toLocalTime calls below, since both the conversion and the expected
    // texts depend on the local zone.
    PinnedLocalZone zone("Asia/Yangon");
    Task task = taskIn(Lane::todo);
    EXPECT_EQ(task.formattedDueAt(), QString());
    // Yangon is 6 hours 30 minutes ahead of UTC, so 09:30 becomes 16:00, printed as 04:00 PM. The
    // creation time 00:45 becomes 07:15 AM on the same day.
    task.dueAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC).toLocalTime();
    task.createdAt = QDateTime(QDate(2026, 2, 18), QTime(0, 45), Qt::UTC).toLocalTime();
    EXPECT_EQ(task.formattedDueAt(), QStringLiteral("01 Mar 2026 04:00 PM"));
    EXPECT_EQ(task.formattedCreatedAt(), QStringLiteral("18 Feb 2026 07:15 AM"));
    EXPECT_FALSE(task.hasAssigneeName());
    task.assigneeName = QStringLiteral("Hnin Wai");
    EXPECT_TRUE(task.hasAssigneeName());
}

TEST(TaskEnums, ScopesListTheirLanesAndPrintAsTypeDotValue) {
    EXPECT_EQ(
        TaskScopeViews::boardStatuses(TaskScope::mine),
        (QList<Lane>{Lane::pending, Lane::todo, Lane::ongoing, Lane::completed, Lane::rejected}));
    EXPECT_EQ(TaskScopeViews::boardStatuses(TaskScope::createdByMe),
              (QList<Lane>{Lane::pending, Lane::ongoing, Lane::completed, Lane::rejected}));
    EXPECT_FALSE(TaskScopeViews::showsAssignee(TaskScope::mine));
    EXPECT_TRUE(TaskScopeViews::showsAssignee(TaskScope::createdByMe));

    const std::pair<QString, const char*> printed[] = {
        {task_enums::toString(TaskStatus::verified), "TaskStatus.verified"},
        {task_enums::toString(TaskPriority::urgent), "TaskPriority.urgent"},
        {task_enums::toString(TaskSource::workRequest), "TaskSource.workRequest"},
        {task_enums::toString(TaskLane::external), "TaskLane.external"},
        {task_enums::toString(TaskScope::createdByMe), "TaskScope.createdByMe"},
        {task_enums::toString(TaskViewMode::column), "TaskViewMode.column"},
    };
    for (const auto& [text, expected] : printed) {
        EXPECT_EQ(text, QLatin1String(expected));
    }
}

} // namespace

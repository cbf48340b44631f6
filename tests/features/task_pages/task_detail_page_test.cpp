/*
 * Drives the task detail page against a fake backend and checks its rule functions. DetailScreen
 * opens a task by id and waits until the load has ended in data or an error; the tests then act on
 * the page's body and look at the requests the backend received, the recorded toasts or the
 * reloaded task. Rows go into world before open, because the load that open waits for reads them.
 * The functions in task_detail that decide what a viewer is offered are also called directly, so
 * the rules and the widgets are held to the same expectations.
 */
#include "task_pages_fixture.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_side_sheet.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/task/presentation/pages/task_detail_page.h"
#include "features/task/presentation/widgets/task_detail_page_opener.h"
#include "features/task/presentation/widgets/task_reject_side_sheet.h"
#include "l10n/app_localizations.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

using Lane = WorkRequestBoardStatus;

struct DetailScreen : PagesScreen {
    DetailScreen() : PagesScreen(1280) {}
    // A failed ASSERT in this void helper returns from the helper only, and the calling test runs
    // on. Tests that need a loaded task therefore look at body() themselves.
    void open(const QString& id) {
        openTaskDetailPage(home, container, id);
        // The page may not exist on the first turns, and its area can pass through none and
        // loading. An error ends the wait as well as data does, which lets a test open an id that
        // has no row.
        ASSERT_TRUE(settle([this] {
            return page() && page()->taskArea()->shown() != AsyncValueWidget::Shown::loading &&
                   page()->taskArea()->shown() != AsyncValueWidget::Shown::none;
        }));
    }
    TaskDetailPage* page() const { return shown<TaskDetailPage>(); }
    // Null while no page is shown and also when the page shows its error view, so waits that span
    // a reload have to test it first.
    TaskDetailBody* body() const { return page() ? page()->body() : nullptr; }
    TaskDetailNotifier& detail(const QString& id) {
        return container.read(taskDetailNotifierProvider(id));
    }
};

} // namespace

// Runs each row of the table through offerFor and then, for viewer "u1", through the live page.
// Editing belongs to the creator and subtasks to the assignee, and both are gone once the task is
// rejected or completed.
TEST(TaskDetailRulesTest, WhoMaySeeAndUseWhatAsOneTable) {
    struct Case {
        const char* name;
        TaskRowSpec spec;
        QString user;
        bool edit;
        bool subtask;
        bool complete;
        bool note;
        QList<Lane> pickable;
    };
    // Rows "c" and "d" differ in who owes the proof. The assignee of "c" gets the note field, and
    // neither the button nor the completed lane is open to them yet; the creator of "d" may
    // complete at once without a note. An ongoing task leaves completed as its one further lane.
    const QList<Case> cases{
        {"assignee, to do",
         {.id = "a"},
         "u1",
         false,
         true,
         true,
         false,
         {Lane::ongoing, Lane::completed, Lane::rejected}},
        {"creator, not assignee",
         {.id = "b", .assigneeId = "u2", .createdBy = "u1"},
         "u1",
         true,
         false,
         true,
         false,
         {Lane::ongoing, Lane::completed, Lane::rejected}},
        {"assignee owing proof",
         {.id = "c", .requiresProof = true},
         "u1",
         false,
         true,
         false,
         true,
         {Lane::ongoing, Lane::rejected}},
        {"creator of a proof task",
         {.id = "d", .assigneeId = "u2", .createdBy = "u1", .requiresProof = true},
         "u1",
         true,
         false,
         true,
         false,
         {Lane::ongoing, Lane::completed, Lane::rejected}},
        {"ongoing",
         {.id = "e", .lane = "ongoing"},
         "u1",
         false,
         true,
         true,
         false,
         {Lane::completed}},
        {"rejected", {.id = "f", .lane = "rejected"}, "u1", false, false, false, false, {}},
        {"completed",
         {.id = "g", .lane = "completed", .status = "completed", .createdBy = "u1"},
         "u1",
         false,
         false,
         false,
         false,
         {}},
        {"nobody signed in",
         {.id = "h"},
         "",
         false,
         false,
         true,
         false,
         {Lane::ongoing, Lane::completed, Lane::rejected}},
    };
    for (const Case& c : cases) {
        // A new screen for each case gives it its own backend, container and page, so no case sees
        // the rows or state of the one before.
        DetailScreen s;
        s.world.add(c.spec);
        s.open(c.spec.id);
        // The signed-out viewer is passed to the rules as nullopt. The page's session stays "u1"
        // even then, which is why the widget checks below are limited to cases for that user.
        const std::optional<QString> user =
            c.user.isEmpty() ? std::nullopt : std::optional<QString>(c.user);
        ASSERT_NE(s.body(), nullptr) << c.name;
        // The state is a default one, with no proof note typed. That is why the assignee owing
        // proof is expected to be unable to complete here.
        const task_detail::Offer offer =
            task_detail::offerFor(s.body()->task(), user, TaskDetailState{});
        EXPECT_EQ(offer.edit, c.edit) << c.name;
        EXPECT_EQ(offer.createSubtask, c.subtask) << c.name;
        EXPECT_EQ(offer.completeEnabled, c.complete) << c.name;
        EXPECT_EQ(offer.proofNote, c.note) << c.name;
        QList<Lane> pickable;
        // QList compares in order, so the expected lanes in the table must follow the order of
        // kLaneOptions: ongoing, then completed, then rejected.
        for (Lane lane : task_detail::kLaneOptions) {
            if (offer.lanes.value(lane)) {
                pickable << lane;
            }
        }
        EXPECT_EQ(pickable, c.pickable) << c.name;
        // The page shows what the rules offer the signed-in "u1".
        if (c.user == "u1") {
            // Edit, subtask and proof field are left out of the page when not offered, while the
            // complete button is there in each of these cases and is only disabled.
            EXPECT_EQ(s.body()->editButton() != nullptr, c.edit) << c.name;
            EXPECT_EQ(s.body()->createSubtaskButton() != nullptr, c.subtask) << c.name;
            EXPECT_EQ(s.body()->proofField() != nullptr, c.note) << c.name;
            EXPECT_EQ(s.body()->completeButton()->canPress(), c.complete) << c.name;
            for (Lane lane : task_detail::kLaneOptions) {
                EXPECT_EQ(s.body()->laneOptionEnabled(lane), c.pickable.contains(lane))
                    << c.name << " lane " << int(lane);
            }
        }
    }
}

TEST(TaskDetailPageTest, TheAssigneeOwingProofCompletesOnlyWithANoteAndSendsItTrimmed) {
    DetailScreen s;
    s.world.add({.id = "t1", .requiresProof = true});
    s.open("t1");
    ASSERT_NE(s.body()->proofField(), nullptr);
    EXPECT_FALSE(s.body()->completeButton()->canPress());
    QPlainTextEdit* editor = s.body()->proofField()->plainTextEdit();
    ASSERT_NE(editor, nullptr);
    editor->insertPlainText(QStringLiteral("   "));
    // Lets the page take in the edit before the button is read.
    s.idle();
    EXPECT_FALSE(s.body()->completeButton()->canPress()) << "blanks are no proof";
    // The text goes in at the cursor, after the three blanks, so the editor now holds "   Photos
    // uploaded  \n". The request must carry it without the blanks at both ends and without the
    // line break.
    editor->insertPlainText(QStringLiteral("Photos uploaded  \n"));
    s.idle();
    EXPECT_TRUE(s.body()->completeButton()->canPress());
    // The note opens both ways to complete: the button and the completed lane.
    EXPECT_TRUE(s.body()->laneOptionEnabled(Lane::completed));
    s.body()->pressComplete();
    ASSERT_TRUE(
        s.settle([&s] { return !s.h.backend.requestsTo("/tasks/t1/complete", "POST").isEmpty(); }));
    const FakeHttpRequest sent = s.h.backend.requestsTo("/tasks/t1/complete", "POST").first();
    QString note;
    // The form field is matched loosely, by "note" or "proof" in its name. If no part matches,
    // note stays empty and the comparison below fails.
    for (const FakeHttpPart& part : sent.multipartParts()) {
        if (part.name.contains("note") || part.name.contains("proof")) {
            note = QString::fromUtf8(part.body);
        }
    }
    EXPECT_EQ(note, "Photos uploaded");
    // The reloaded task shows completed.
    ASSERT_TRUE(
        s.settle([&s] { return s.body() && s.body()->task().status == TaskStatus::completed; }));
    // A completed task takes no second completion, and the proof field goes away with the need for
    // it.
    EXPECT_FALSE(s.body()->completeButton()->canPress());
    EXPECT_EQ(s.body()->proofField(), nullptr);
}

TEST(TaskDetailPageTest, TheCreatorForceCompletesWithoutANote) {
    DetailScreen s;
    s.world.add({.id = "t1", .assigneeId = "u2", .createdBy = "u1", .requiresProof = true});
    s.open("t1");
    EXPECT_EQ(s.body()->proofField(), nullptr);
    // The viewer is the creator and "u2" the assignee, so pressing the same button leads to the
    // force-complete endpoint although the task requires proof.
    s.body()->pressComplete();
    ASSERT_TRUE(s.settle(
        [&s] { return !s.h.backend.requestsTo("/tasks/t1/force-complete", "POST").isEmpty(); }));
    // The ordinary endpoint must stay unused: exactly one of the two routes is taken.
    EXPECT_TRUE(s.h.backend.requestsTo("/tasks/t1/complete", "POST").isEmpty());
}

TEST(TaskDetailPageTest, AFailingActionToastsOnceAndLeavesTheTaskAsItWas) {
    DetailScreen s;
    s.world.add({.id = "t1"});
    s.open("t1");
    s.world.refuseWrite = QStringLiteral("The task moved meanwhile.");
    s.body()->pickLane(Lane::ongoing);
    ASSERT_TRUE(s.settle([&s] { return !s.toasts.texts().isEmpty(); }));
    // Comparing the whole list of error toasts, not just looking for the text, is what catches a
    // second toast for the same failure.
    EXPECT_EQ(s.toasts.texts(ToastKind::error), QStringList{"The task moved meanwhile."});
    EXPECT_EQ(s.detail("t1").state().error, std::nullopt) << "the page cleared it";
    // The refused move must not leave the task in the picked lane.
    EXPECT_EQ(s.body()->task().boardStatus, Lane::todo);
    EXPECT_TRUE(s.body()->laneOptionEnabled(Lane::ongoing)) << "enabled again";
}

TEST(TaskDetailPageTest, AnUnknownTaskShowsTheErrorViewAndEmptyListsHideTheirCards) {
    DetailScreen s;
    s.open("missing");
    EXPECT_EQ(s.page()->taskArea()->shown(), AsyncValueWidget::Shown::error);
    EXPECT_EQ(s.page()->body(), nullptr);

    // From here the process-wide navigator key and toast service point at t, because its
    // constructor ran last. The first screen is still alive but must not be driven any more.
    DetailScreen t;
    t.world.add({.id = "t1", .assigneeId = "u2"});
    // The row is changed in place after add and before open, so the page's load already reads the
    // changed name.
    t.world.tasks[0]["assignee_name"] = "";
    t.open("t1");
    ASSERT_NE(t.body(), nullptr);
    // The exact list shows that cards without content are left out, while the status and comment
    // cards stay.
    EXPECT_EQ(t.body()->cardTitles(), (QStringList{"Change Status", "Comments"}));
    EXPECT_EQ(t.body()->infoValue(0), "—");
    EXPECT_EQ(t.body()->infoValue(1), "—");
}

TEST(TaskDetailPageTest, EditSeedsUrgentFirstAndTheStatusSidesNameTheCompletedLaneComplete) {
    Task task;
    task.id = QStringLiteral("t1");
    task.priority = TaskPriority::urgent;
    task.dueAt = QDateTime(QDate(2026, 12, 30), QTime(10, 0));
    task.boardStatus = Lane::ongoing;
    // Urgent is tested before the due date: this task has both and still maps to urgent. High
    // priority with a due date gives scheduled, and the same task without the date gives normal.
    EXPECT_EQ(task_detail::radioOf(task), RequestTicketPriority::urgent);
    // Work is locked in the ongoing lane and editable again in the pending one below.
    EXPECT_FALSE(task_detail::editSeedOf(task).isWorkEditable);
    task.priority = TaskPriority::high;
    EXPECT_EQ(task_detail::radioOf(task), RequestTicketPriority::scheduled);
    task.dueAt.reset();
    EXPECT_EQ(task_detail::radioOf(task), RequestTicketPriority::normal);
    task.boardStatus = Lane::pending;
    EXPECT_TRUE(task_detail::editSeedOf(task).isWorkEditable);

    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    EXPECT_EQ(task_detail::statusLabel(texts, Lane::completed), "Complete");
    EXPECT_EQ(task_detail::statusLabel(texts, Lane::todo), "To Do List");
    EXPECT_EQ(task_detail::statusLabel(texts, std::nullopt), "—");

    TaskAttachment file;
    file.id = QStringLiteral("f1");
    file.fileName = QStringLiteral("slip.pdf");
    file.sizeLabel = QStringLiteral("2 KB");
    const QList<RequestTicketAttachment> shown = task_detail::asTicketAttachments({file});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).name, "slip.pdf");
    // The attachment came from the task and not from a file picked on this device, so it has a
    // name but no local path.
    EXPECT_EQ(shown.at(0).localPath, std::nullopt);
}

TEST(TaskDetailPageTest, EditAndCreateTaskOpenOneSheetOnly) {
    DetailScreen s;
    // "u1" is both assignee and creator, the one combination that offers the edit and the subtask
    // button together.
    s.world.add({.id = "t1", .assigneeId = "u1", .createdBy = "u1"});
    s.open("t1");
    ASSERT_NE(s.body()->editButton(), nullptr);
    ASSERT_NE(s.body()->createSubtaskButton(), nullptr);
    s.body()->openEdit();
    ASSERT_TRUE(s.settle([&s] { return s.shown<RequestTicketCreateTaskSheet>() != nullptr; }));
    // With the sheet already open, neither a second edit nor a create may stack another one on
    // top.
    s.body()->openEdit();
    s.body()->openCreateSubtask();
    // There is no condition to wait for when nothing should happen, so idle gives a wrongly opened
    // second sheet the time to appear.
    s.idle();
    EXPECT_EQ(s.allShown<RequestTicketCreateTaskSheet>().size(), 1);
    // The one sheet left is the edit sheet of "t1", not the create sheet asked for later.
    EXPECT_EQ(s.shown<RequestTicketCreateTaskSheet>()->key().edit->taskId, "t1");
}

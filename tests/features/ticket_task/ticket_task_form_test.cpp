/*
 * Tests the create-and-edit task form from its plain state up to the requests it sends to a fake
 * backend. The first group changes one thing at a time in a ready form and checks whether it can
 * be submitted, saved or closed without loss. The second opens the notifier by key and follows how
 * the key decides the starting values and how many assignees may stay. The last group submits and
 * compares the sent fields, the state left behind and the revision that makes ticket lists reload.
 * A form opened through the harness stays alive for as long as the harness holds it.
 */
#include "ticket_task_harness.h"

#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using State = RequestTicketCreateTaskState;

// The moment handed to the validity checks and the base for the due dates of the cases, so "a
// minute past" and "this very minute" are measured from the same instant.
const QDateTime kNow = TaskFormHarness::now();

// An upload that is finished unless a case asks for another status, because a form with an
// unfinished or failed one cannot be submitted.
UploadedFile file(UploadStatus status = UploadStatus::completed) {
    UploadedFile f;
    f.id = QStringLiteral("f-1");
    f.filePath = QStringLiteral("/tmp/a.png");
    f.uploadStatus = status;
    return f;
}

// A new stand-alone task that may be sent: for me, due tomorrow at ten.
State readyStandalone() {
    // The assignee is left at the default, which is the current user; that is why the user id set
    // below is needed for the form to be ready.
    State s;
    s.title = QStringLiteral("Fit the shelves");
    s.description = QStringLiteral("Aisle four");
    // Date and time go together: with one of them missing the form cannot be submitted.
    s.dueDate = kNow.date().addDays(1);
    s.dueTime = QTime(10, 0);
    s.currentUserId = QStringLiteral("u-me");
    return s;
}

// The form of `editSeed()` as the notifier starts it.
State startedEdit() {
    const RequestTicketTaskEdit seed = editSeed();
    State s;
    // Its presence turns the form into an edit, and it is the original against which changes are
    // measured.
    s.editSeed = seed;
    s.title = seed.title;
    s.description = seed.description;
    s.priority = seed.priority;
    // Dereferenced without a check, so editSeed() must carry a due moment.
    s.dueDate = seed.dueAt->date();
    s.dueTime = seed.dueAt->time();
    s.assigneeIds = {seed.assigneeId};
    // An edit names its assignee by id, so the default of "for me" has to be switched off.
    s.assignToMe = false;
    s.currentUserId = QStringLiteral("u-me");
    return s;
}

} // namespace

TEST(RequestTicketCreateTaskState, CanSubmitANewTask) {
    struct Case {
        const char* name;
        std::function<void(State&)> change;
        bool canSubmit;
    };
    const Case cases[] = {
        {"ready", [](State&) {}, true},
        {"for me without a user id", [](State& s) { s.currentUserId.clear(); }, false},
        {"members with nobody chosen", [](State& s) { s.assignToMe = false; }, false},
        {"stand-alone with two members",
         [](State& s) {
             // The list counts only once "for me" is off; without this line the two ids would not
             // be the ones judged.
             s.assignToMe = false;
             s.assigneeIds = {"m-1", "m-2"};
         },
         true},
        {"linked with two assignees",
         [](State& s) {
             // A task linked to a ticket takes exactly one assignee, while a stand-alone one takes
             // several.
             s.fromTicket = true;
             s.assignToMe = false;
             s.assigneeIds = {"m-1", "m-2"};
         },
         false},
        {"linked with one",
         [](State& s) {
             s.fromTicket = true;
             s.assignToMe = false;
             s.assigneeIds = {"m-1"};
         },
         true},
        {"a related code with two assignees",
         [](State& s) {
             // A related code links the task just as a ticket does, so the limit of one assignee
             // applies.
             s.relatedTrackingCode = QStringLiteral(" TK-0001 ");
             s.assignToMe = false;
             s.assigneeIds = {"m-1", "m-2"};
         },
         false},
        {"a blank related code with two assignees",
         [](State& s) {
             // A code of spaces alone links nothing, so two assignees are still allowed.
             s.relatedTrackingCode = QStringLiteral("  ");
             s.assignToMe = false;
             s.assigneeIds = {"m-1", "m-2"};
         },
         true},
        {"attachments with two assignees",
         [](State& s) {
             s.assignToMe = false;
             s.assigneeIds = {"m-1", "m-2"};
             // The files are what bring the limit here; the same two members without them can be
             // submitted.
             s.attachments = {file()};
         },
         false},
        {"attachments with one", [](State& s) { s.attachments = {file()}; }, true},
        {"an attachment still uploading",
         [](State& s) { s.attachments = {file(UploadStatus::uploading)}; }, false},
        {"a failed attachment", [](State& s) { s.attachments = {file(UploadStatus::failed)}; },
         false},
        {"date without time", [](State& s) { s.dueTime.reset(); }, false},
        {"time without date", [](State& s) { s.dueDate.reset(); }, false},
        {"one minute past",
         [](State& s) {
             s.dueDate = kNow.date();
             // The nearest refused due: one minute before now. QTime wraps at midnight, so kNow
             // has to lie at least a minute into its day.
             s.dueTime = kNow.time().addSecs(-60);
         },
         false},
        {"this very minute",
         [](State& s) {
             s.dueDate = kNow.date();
             // A due equal to now still counts as valid; the comparison refuses only what is
             // earlier.
             s.dueTime = kNow.time();
         },
         true},
        {"a blank title", [](State& s) { s.title = QStringLiteral("  "); }, false},
        {"a blank description", [](State& s) { s.description = QStringLiteral(" \n"); }, false},
        {"while submitting", [](State& s) { s.isSubmitting = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh ready form, so its one change is the sole reason for the
        // result.
        State s = readyStandalone();
        c.change(s);
        EXPECT_EQ(s.canSubmit(kNow), c.canSubmit);
        // canSave adds the need for a change when editing; a new task has no original to differ
        // from.
        EXPECT_EQ(s.canSave(kNow), c.canSubmit) << "a new task saves whenever it submits";
    }
}

TEST(RequestTicketCreateTaskState, AnEditSavesOnlyAValidChange) {
    struct Case {
        const char* name;
        std::function<void(State&)> change;
        // Whether the values are valid, regardless of a change.
        bool canUpdate;
        // Whether they are valid and also differ from the seed.
        bool canSave;
    };
    // The seed is due on 9 March at nine, which has already passed. Left alone, that due is
    // accepted, so an overdue task can still be renamed; moved to eleven the same day it is a new
    // due in the past and is refused. A title that differs only in outer spaces is valid but is no
    // change.
    const Case cases[] = {
        {"unchanged", [](State&) {}, true, false},
        {"a new title with the past due left alone",
         [](State& s) { s.title = QStringLiteral("Count all stock"); }, true, true},
        {"the title only re-spaced",
         [](State& s) { s.title = QStringLiteral(" Count the stock "); }, true, false},
        {"the due moved to another past time", [](State& s) { s.dueTime = QTime(11, 0); }, false,
         false},
        {"the due moved ahead", [](State& s) { s.dueDate = kNow.date().addDays(2); }, true, true},
        {"the title blanked", [](State& s) { s.title = QStringLiteral(" "); }, false, false},
        {"the description blanked", [](State& s) { s.description.clear(); }, false, false},
        {"two assignees",
         [](State& s) {
             s.assigneeIds = {"m-1", "m-2"};
         },
         false, false},
        {"no assignee", [](State& s) { s.assigneeIds.clear(); }, false, false},
        {"another assignee", [](State& s) { s.assigneeIds = {"m-2"}; }, true, true},
        {"the date cleared, the time kept", [](State& s) { s.dueDate.reset(); }, false, false},
        {"the due removed",
         [](State& s) {
             // With both halves gone the task simply has no due, which is valid; clearing the date
             // alone is not.
             s.dueDate.reset();
             s.dueTime.reset();
         },
         true, true},
        {"urgent", [](State& s) { s.priority = RequestTicketPriority::urgent; }, true, true},
        {"while submitting",
         [](State& s) {
             // Carries a real change, so the refusal can only come from the submission in
             // progress.
             s.title = QStringLiteral("Count all stock");
             s.isSubmitting = true;
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State s = startedEdit();
        c.change(s);
        EXPECT_EQ(s.canUpdate(kNow), c.canUpdate);
        // For an edit canSubmit follows canUpdate and so stays true for an unchanged form; canSave
        // is the stricter one.
        EXPECT_EQ(s.canSubmit(kNow), c.canUpdate);
        EXPECT_EQ(s.canSave(kNow), c.canSave);
        // An edit starts with filled fields, so closing it loses something only when it differs
        // from its seed.
        EXPECT_EQ(s.hasInput(), s.hasChanges());
    }
}

TEST(RequestTicketCreateTaskState, HasInputWhenClosingWouldLoseSomething) {
    struct Case {
        const char* name;
        std::function<void(State&)> change;
        bool hasInput;
    };
    // Starts from an empty form. Turning "for me" off alone is no input, since nobody has been
    // chosen yet, and a due time counts even without its date.
    const Case cases[] = {
        {"untouched", [](State&) {}, false},
        {"a blank title", [](State& s) { s.title = QStringLiteral("   "); }, false},
        {"a title", [](State& s) { s.title = QStringLiteral("Fit"); }, true},
        {"a description", [](State& s) { s.description = QStringLiteral("Aisle"); }, true},
        {"a related code", [](State& s) { s.relatedTrackingCode = QStringLiteral("TK-1"); }, true},
        {"members chosen", [](State& s) { s.assigneeIds = {"m-1"}; }, true},
        {"switched to members only", [](State& s) { s.assignToMe = false; }, false},
        {"an attachment", [](State& s) { s.attachments = {file()}; }, true},
        {"a due time only", [](State& s) { s.dueTime = QTime(9, 0); }, true},
        {"a project", [](State& s) { s.projectId = QStringLiteral("p-1"); }, true},
        {"scheduled", [](State& s) { s.priority = RequestTicketPriority::scheduled; }, true},
        {"proof as it started",
         [](State& s) {
             // Proof is measured against its starting value and not against false, so a sub-task
             // that inherits it is still untouched.
             s.requiresProof = true;
             s.initialRequiresProof = true;
         },
         false},
        {"the parent's proof switched off",
         [](State& s) {
             // Off is the plain default, yet here it departs from the parent's setting and would
             // be lost on closing.
             s.requiresProof = false;
             s.initialRequiresProof = true;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State s;
        // Filled in by the notifier and not by the user, so it must not count as input.
        s.currentUserId = QStringLiteral("u-me");
        c.change(s);
        EXPECT_EQ(s.hasInput(), c.hasInput);
    }
}

TEST(RequestTicketCreateTaskState, ACopyClearsTheErrorAndOnlyNamedFields) {
    State s = readyStandalone();
    s.error = QStringLiteral("Failed to create task");
    const State title = s.copyWith({.title = QStringLiteral("Other")});
    // The error was not named in the change and is dropped all the same: any copy clears it, so an
    // old message does not outlive the next edit.
    EXPECT_EQ(title.error, std::nullopt);
    EXPECT_EQ(title.description, s.description);
    EXPECT_EQ(title.dueDate, s.dueDate);
    // Both a new time and the clear flag are given, and the flag decides; the date has its own
    // flag and stays.
    const State cleared = s.copyWith({.dueTime = QTime(8, 0), .clearDueTime = true});
    EXPECT_EQ(cleared.dueTime, std::nullopt) << "a clear flag wins";
    EXPECT_EQ(cleared.dueDate, s.dueDate);
}

TEST(RequestTicketCreateTaskNotifier, StartsFromItsKey) {
    TaskFormHarness f;
    // Only a parent's proof setting is passed on. Inheriting it must set both the current and the
    // initial value, or the untouched form would report input.
    RequestTicketCreateTaskKey proofParent{.parentId = QStringLiteral("t-1"),
                                           .parentRequiresProof = true};
    struct Case {
        const char* name;
        RequestTicketCreateTaskKey key;
        bool assignToMe;
        bool fromTicket;
        bool requiresProof;
        QString slug;
    };
    // The slug comes from what the form is about: the ticket's id, the parent's id, the edited
    // task's id, or a fixed word when there is none of these.
    const Case cases[] = {
        {"stand-alone", {}, true, false, false, "standalone"},
        {"for a ticket", {.ticket = ticketTarget()}, false, true, false, "wr-201"},
        {"a sub-task of a proof parent", proofParent, false, false, true, "t-1"},
        {"an edit", {.edit = editSeed()}, false, false, false, "t-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestTicketCreateTaskNotifier& form = f.open(c.key);
        const State& s = form.state();
        EXPECT_EQ(s.assignToMe, c.assignToMe);
        EXPECT_EQ(s.fromTicket, c.fromTicket);
        EXPECT_EQ(s.requiresProof, c.requiresProof);
        // Equal to the current value at the start, whichever key was used.
        EXPECT_EQ(s.initialRequiresProof, c.requiresProof);
        EXPECT_EQ(s.currentUserId, "u-me");
        EXPECT_EQ(form.uploadKey().scope, "work_request_task");
        EXPECT_EQ(form.uploadKey().slug, c.slug);
        // Holds for all four keys, so prefilled values of an edit do not ask for a confirmation on
        // closing.
        EXPECT_FALSE(s.hasInput());
    }
    // The due moment of the seed arrives split into a date and a time, which the form edits
    // separately.
    const State& edit = f.open({.edit = editSeed()}).state();
    EXPECT_EQ(edit.title, "Count the stock");
    EXPECT_EQ(edit.dueDate, QDate(2026, 3, 9));
    EXPECT_EQ(edit.dueTime, QTime(9, 0));
    EXPECT_EQ(edit.assigneeIds, QStringList{"m-1"});
    EXPECT_EQ(edit.priority, RequestTicketPriority::scheduled);
}

TEST(RequestTicketCreateTaskNotifier, EqualKeysShareOneForm) {
    TaskFormHarness f;
    // Built by separate calls, so the two keys can only match by their contents.
    const RequestTicketCreateTaskKey a{.ticket = ticketTarget()};
    const RequestTicketCreateTaskKey b{.ticket = ticketTarget()};
    const RequestTicketCreateTaskKey other{.ticket = ticketTarget(3)};
    EXPECT_EQ(qHash(a), qHash(b));
    // Hashes may collide in general; this merely pins that the argument of ticketTarget takes part
    // in the hash.
    EXPECT_NE(qHash(a), qHash(other));
    RequestTicketCreateTaskNotifier& first = f.open(a);
    first.setTitle(QStringLiteral("Shared"));
    // Compares addresses: the same notifier has to come back, not a second one with an equal
    // state.
    EXPECT_EQ(&f.open(b), &first);
    // The title set through the first key has not leaked into the form of the other key.
    EXPECT_EQ(f.open(other).state().title, "");
}

// Rows give the choice before, the list the picker then hands over, and what should stay.
TEST(RequestTicketCreateTaskNotifier, OneAssigneeFormsKeepTheMemberJustAdded) {
    struct Case {
        const char* name;
        RequestTicketCreateTaskKey key;
        QString relatedCode;
        QStringList before;
        QStringList chosen;
        QStringList kept;
    };
    // A one-assignee form keeps the id that was not there before, wherever it stands: from m-1 to
    // m-3, m-1 it keeps m-3. With nothing new, as in m-1, m-1, it takes the last. Forms without
    // the limit keep the whole list.
    const Case cases[] = {
        {"edit: one added", {.edit = editSeed()}, {}, {"m-1"}, {"m-1", "m-2"}, {"m-2"}},
        {"edit: added first", {.edit = editSeed()}, {}, {"m-1"}, {"m-3", "m-1"}, {"m-3"}},
        {"edit: nothing new takes the last",
         {.edit = editSeed()},
         {},
         {"m-1"},
         {"m-1", "m-1"},
         {"m-1"}},
        {"edit: one left", {.edit = editSeed()}, {}, {"m-1"}, {"m-2"}, {"m-2"}},
        {"related code", {}, "TK-0001", {"m-1"}, {"m-1", "m-4"}, {"m-4"}},
        {"stand-alone keeps them all", {}, {}, {"m-1"}, {"m-1", "m-4"}, {"m-1", "m-4"}},
        {"sub-task keeps them all",
         {.parentId = QStringLiteral("t-1")},
         {},
         {},
         {"m-1", "m-4"},
         {"m-1", "m-4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskFormHarness f;
        RequestTicketCreateTaskNotifier& form = f.open(c.key);
        form.setAssignToMe(false);
        // Set before the assignees, so the limit is already in force when they are chosen.
        if (!c.relatedCode.isEmpty()) {
            form.setRelatedTrackingCode(c.relatedCode);
        }
        // Gives the next call something to compare with; without it m-1 would look as new as the
        // id added beside it.
        form.setAssignees(c.before);
        form.setAssignees(c.chosen);
        EXPECT_EQ(form.state().assigneeIds, c.kept);
    }
}

TEST(RequestTicketCreateTaskNotifier, ARelatedCodeCutsTheChoiceToItsFirst) {
    struct Case {
        QString code;
        QStringList kept;
    };
    const Case cases[] = {
        {"TK-0001", {"m-1"}},
        {"   ", {"m-1", "m-2", "m-3"}},
        {"", {"m-1", "m-2", "m-3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        TaskFormHarness f;
        RequestTicketCreateTaskNotifier& form = f.open();
        form.setAssignToMe(false);
        // Three members are allowed at this point, since no code has been entered yet.
        form.setAssignees({"m-1", "m-2", "m-3"});
        form.setRelatedTrackingCode(c.code);
        // Here no member is newer than another, so the first is kept, unlike the newcomer that
        // setAssignees would keep.
        EXPECT_EQ(form.state().assigneeIds, c.kept);
        // Stored as typed, spaces included; the trimming waits until the task is sent.
        EXPECT_EQ(form.state().relatedTrackingCode, c.code);
    }
}

TEST(RequestTicketCreateTaskSubmit, SendsTheNewTaskOfEachPurpose) {
    struct Case {
        const char* name;
        RequestTicketCreateTaskKey key;
        std::function<void(RequestTicketCreateTaskNotifier&)> more;
        // Fields added to the common ones below, or replacing them under the same name.
        QMap<QString, QString> extra;
        // How far the work request revision has risen afterwards: 1 makes the ticket lists reload,
        // 0 leaves them alone, as for a sub-task.
        int revision;
    };
    // A request-form ticket sends its step number and a support ticket has none to send. The
    // stand-alone case picks no member, so the current user goes out as the assignee.
    const Case cases[] = {
        {"for a request-form ticket",
         {.ticket = ticketTarget()},
         [](RequestTicketCreateTaskNotifier& form) { form.setAssignee(QStringLiteral("m-7")); },
         {{"tracking_code", "TCK-0201"}, {"step_no", "2"}, {"assignee_ids[0]", "m-7"}},
         1},
        {"for a support ticket",
         {.ticket = ticketTarget(std::nullopt)},
         [](RequestTicketCreateTaskNotifier& form) { form.setAssignee(QStringLiteral("m-7")); },
         {{"tracking_code", "TCK-0201"}, {"assignee_ids[0]", "m-7"}},
         1},
        {"a sub-task of a proof parent",
         {.parentId = QStringLiteral("t-1"), .parentRequiresProof = true},
         [](RequestTicketCreateTaskNotifier& form) {
             form.setAssignees({"m-1", "m-2"});
             form.setPriority(RequestTicketPriority::urgent);
         },
         {{"parent_id", "t-1"},
          {"requires_proof", "1"},
          {"priority", "urgent"},
          {"assignee_ids[0]", "m-1"},
          {"assignee_ids[1]", "m-2"}},
         0},
        {"stand-alone with a related code and a project",
         {},
         [](RequestTicketCreateTaskNotifier& form) {
             // Entered with outer spaces and expected without them in the request.
             form.setRelatedTrackingCode(QStringLiteral(" TK-0001 "));
             form.setProject(QStringLiteral("2"));
             // Scheduled is sent as medium, so this case needs no priority among its extra fields.
             form.setPriority(RequestTicketPriority::scheduled);
         },
         {{"tracking_code", "TK-0001"}, {"project_id", "2"}, {"assignee_ids[0]", "u-me"}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskFormHarness f;
        RequestTicketCreateTaskNotifier& form = f.open(c.key);
        // Fills the common fields first, so that what the case sets afterwards stands.
        TaskFormHarness::fill(form);
        c.more(form);
        ASSERT_TRUE(form.canSubmit());
        runTask(form.submit());
        // What each purpose sends. The due is ten o'clock tomorrow in local form and is converted
        // to UTC for the wire.
        QMap<QString, QString> expected{
            {"title", "Fit the shelves"},
            {"description", "Aisle four"},
            {"priority", "medium"},
            {"requires_proof", "0"},
            {"due_date", TaskFormHarness::utc(
                             QDateTime(TaskFormHarness::now().date().addDays(1), QTime(10, 0)))},
        };
        for (auto it = c.extra.cbegin(); it != c.extra.cend(); ++it) {
            // insert replaces an existing key: for the proof parent requires_proof turns from 0 to
            // 1.
            expected.insert(it.key(), it.value());
        }
        // The whole map is compared, so a field sent without need fails as surely as a missing
        // one.
        EXPECT_EQ(f.sent(QStringLiteral("/tasks")), expected);
        EXPECT_TRUE(form.state().isSaved);
        EXPECT_FALSE(form.state().isSubmitting);
        EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), c.revision);
    }
}

TEST(RequestTicketCreateTaskSubmit, AnIncompleteFormSendsNothingAndClearsTheError) {
    TaskFormHarness f;
    RequestTicketCreateTaskNotifier& form = f.open({.ticket = ticketTarget()});
    // Fills texts and due but no assignee, and a ticket form does not start as "for me", so it
    // stays incomplete.
    TaskFormHarness::fill(form);
    // Puts an error in place, so that its disappearance below can be seen.
    form.reportAttachmentError();
    ASSERT_TRUE(form.state().error);
    runTask(form.submit());
    EXPECT_TRUE(f.h.backend.requestsTo(QStringLiteral("/tasks"), "POST").isEmpty())
        << "no assignee chosen";
    // submit drops the old message even though it stops before sending.
    EXPECT_EQ(form.state().error, std::nullopt);
}

TEST(RequestTicketCreateTaskSubmit, AnEditSendsOnlyWhatChanged) {
    struct Case {
        const char* name;
        std::function<void(RequestTicketCreateTaskNotifier&)> change;
        // The complete set of fields expected on the wire, unchanged ones left out.
        QMap<QString, QString> sent;
    };
    const Case cases[] = {
        {"the title only",
         [](RequestTicketCreateTaskNotifier& form) { form.setTitle(QStringLiteral(" Recount ")); },
         {{"title", "Recount"}}},
        {"the due removed",
         [](RequestTicketCreateTaskNotifier& form) {
             // Both halves are cleared, as a time without a date would block the update. The
             // removal goes out as an empty due_date; leaving the field out would mean no change.
             form.setDueDate(std::nullopt);
             form.setDueTime(std::nullopt);
         },
         {{"due_date", ""}}},
        {"the due moved ahead, urgent, another assignee",
         [](RequestTicketCreateTaskNotifier& form) {
             // The time is not touched, so the seed's nine o'clock is joined to the new date.
             form.setDueDate(QDate(2026, 3, 12));
             form.setPriority(RequestTicketPriority::urgent);
             // m-1 is the present assignee, so the newcomer m-5 is kept. An edit sends it as the
             // single field assignee_id, not as a list.
             form.setAssignees({"m-1", "m-5"});
         },
         {{"due_date", TaskFormHarness::utc(QDateTime(QDate(2026, 3, 12), QTime(9, 0)))},
          {"priority", "urgent"},
          {"assignee_id", "m-5"}}},
        {"scheduled to normal is still medium",
         [](RequestTicketCreateTaskNotifier& form) {
             // The seed is scheduled, which goes out as medium too. The change is judged by the
             // form's own priority, so the field is sent although the wire value is the same.
             form.setPriority(RequestTicketPriority::normal);
         },
         {{"priority", "medium"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskFormHarness f;
        RequestTicketCreateTaskNotifier& form = f.open({.edit = editSeed()});
        c.change(form);
        runTask(form.submit());
        EXPECT_EQ(f.sent(QStringLiteral("/tasks/t-9")), c.sent);
        EXPECT_TRUE(form.state().isSaved);
        // Unlike creating a ticket task, an update leaves the revision where it was.
        EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 0)
            << "an edit reloads no ticket list";
    }
}

TEST(RequestTicketCreateTaskSubmit, AnUnchangedEditSendsNothing) {
    TaskFormHarness f;
    RequestTicketCreateTaskNotifier& form = f.open({.edit = editSeed()});
    runTask(form.submit());
    EXPECT_TRUE(f.h.backend.requestsTo(QStringLiteral("/tasks/t-9"), "POST").isEmpty());
    // Nothing was saved, so the form must not report success and close as if it had been.
    EXPECT_FALSE(form.state().isSaved);
}

TEST(RequestTicketCreateTaskSubmit, ARefusalKeepsEveryInputWithTheMessage) {
    struct Case {
        const char* name;
        RequestTicketCreateTaskKey key;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"create", {}, "/tasks", "Failed to create task"},
        {"update", {.edit = editSeed()}, "/tasks/{id}", "Failed to update task"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskFormHarness f;
        // A 202 with an empty object is a success by its status class, yet the form has to treat
        // it as a refusal.
        f.h.backend.onJson("POST", c.path, 202, QJsonObject{});
        RequestTicketCreateTaskNotifier& form = f.open(c.key);
        // For the edit this also supplies the change without which nothing would be sent.
        TaskFormHarness::fill(form);
        form.setDueDate(QDate(2026, 3, 11));
        runTask(form.submit());
        EXPECT_EQ(form.state().error, QString::fromLatin1(c.message));
        EXPECT_FALSE(form.state().isSaved);
        EXPECT_FALSE(form.state().isSubmitting);
        // The outer spaces are still there: trimming is done on the values sent, not on the user's
        // input.
        EXPECT_EQ(form.state().title, " Fit the shelves ");
        EXPECT_EQ(form.state().dueDate, QDate(2026, 3, 11));
        // A refused task changes no list, so nothing is asked to reload.
        EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 0);
        form.clearError();
        EXPECT_EQ(form.state().error, std::nullopt);
    }
}

TEST(RequestTicketCreateTaskSubmit, ATicketTaskReloadsItsTicketAndTheListOnce) {
    struct Case {
        const char* name;
        RequestTicketCreateTaskKey key;
        int detailLoads;
        int listLoads;
    };
    const Case cases[] = {
        {"for the ticket", {.ticket = ticketTarget()}, 1, 1},
        {"a sub-task", {.parentId = QStringLiteral("t-1")}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskFormHarness f;
        // The detail and the list have to be watched, so that a reload shows up as a new request.
        const ProviderSubscription detail =
            f.container.listen(requestTicketDetailProvider(QStringLiteral("wr-201")), [] {});
        const ProviderSubscription list = f.container.listen(ticketsPageProvider, [] {});
        const auto detailGets = [&] {
            return int(
                f.h.backend.requestsTo(QStringLiteral("/work-requests/wr-201"), "GET").size());
        };
        const auto listGets = [&] {
            return int(f.h.backend.requestsTo(QStringLiteral("/work-requests"), "GET").size());
        };
        // Both first loads must be over before counting, or they would be taken for reloads.
        ASSERT_TRUE(spinUntil([&] {
            return f.container.read(requestTicketDetailProvider(QStringLiteral("wr-201")))
                       .state()
                       .hasValue() &&
                   f.container.read(ticketsPageProvider).state().hasValue();
        }));
        // Baselines; the checks below use the difference from here on.
        const int detailBefore = detailGets();
        const int listBefore = listGets();
        RequestTicketCreateTaskNotifier& form = f.open(c.key);
        TaskFormHarness::fill(form);
        form.setAssignee(QStringLiteral("m-7"));
        runTask(form.submit());
        ASSERT_TRUE(form.state().isSaved);
        // Ends as soon as the expected reloads are in. The result is not checked here, because the
        // comparisons below report a shortfall with its numbers.
        spinUntil([&] {
            return detailGets() - detailBefore >= c.detailLoads &&
                   listGets() - listBefore >= c.listLoads;
        });
        // The condition never holds, so this spins for its full limit and gives a surplus reload
        // the time to appear; without it a double reload could go unnoticed.
        spinUntil([] { return false; }, 100);
        EXPECT_EQ(detailGets() - detailBefore, c.detailLoads);
        EXPECT_EQ(listGets() - listBefore, c.listLoads);
    }
}

TEST(RequestTicketCreateTaskSubmit, ASuccessAfterTheFormClosedStillReloadsTheLists) {
    TaskFormHarness f;
    // Answers with a created task, so the submission succeeds after its form is gone.
    f.h.backend.on("POST", QStringLiteral("/tasks"), [](const FakeHttpRequest&) {
        return FakeHttpReply::json(201, QJsonObject{{"data", QJsonObject{{"id", 5}}}});
    });
    {
        RequestTicketCreateTaskNotifier& form = f.open();
        TaskFormHarness::fill(form);
        // Starts the submission and keeps hold of it apart from the form, so that its end can
        // still be awaited.
        TaskResult<void> sending(form.submit());
        // Lets go of the form while its request is under way. The reference to it must not be used
        // past this line.
        f.held.clear();
        ASSERT_TRUE(spinUntil([&] { return sending.isDone(); }));
    }
    EXPECT_EQ(f.h.backend.requestsTo(QStringLiteral("/tasks"), "POST").size(), 1);
    // The reload is owed to the lists and not to the form, so it happens although nobody is left
    // to show the result.
    EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 1);
}

TEST(RequestTicketCreateTaskSubmit, DroppedFilesGoAsIdsWithOneAssigneeOnly) {
    TaskFormHarness f;
    // Removes the directory and the file in it when the test ends, so it has to outlive the
    // upload.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shelf.png"));
    QFile bytes(path);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write(QByteArray(256, 'x'));
    // Closed before the drop, so that the bytes are on disk when the upload reads them.
    bytes.close();

    RequestTicketCreateTaskNotifier& form = f.open();
    TaskFormHarness::fill(form);
    form.setAssignToMe(false);
    form.setAssignees({"m-1", "m-2"});
    // Shows that two members are fine without files, which leaves the file as the cause of the
    // refusal below.
    ASSERT_TRUE(form.canSubmit());
    runTask(form.intake().dropAttachments({path}));
    // An upload still running blocks submission too, so it must be complete before the limit of
    // one assignee is tested.
    ASSERT_TRUE(spinUntil([&] {
        return form.state().attachments.size() == 1 &&
               form.state().attachments[0].uploadStatus == UploadStatus::completed;
    }));
    EXPECT_TRUE(form.state().attachmentsNeedOneAssignee());
    EXPECT_FALSE(form.canSubmit()) << "one file, two people";
    form.setAssignees({"m-2"});
    ASSERT_TRUE(form.canSubmit());
    runTask(form.submit());
    const QMap<QString, QString> sent = f.sent(QStringLiteral("/tasks"));
    // The request carries the id the upload returned, not the file itself.
    EXPECT_EQ(sent.value("attachment_ids[0]"), "up-1");
    EXPECT_EQ(sent.value("assignee_ids[0]"), "m-2");
    EXPECT_FALSE(sent.contains("assignee_ids[1]"));
}

/*
 * Opens the task side sheet in a real navigator and checks it with simulated clicks and keys. Each
 * test builds a SheetHarness, opens the sheet for one purpose, changes the form by typing or
 * straight through its notifier, lets events run, and then looks at the widgets, the toasts, the
 * backend's requests or the sheet's result. That result is unset while the sheet is open, true
 * after a save and false after closing without one. The cases cover which fields appear, when the
 * form may be submitted, and how closing is guarded.
 */
#include "ticket_task_harness.h"

#include "recording_toasts.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_text_field.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_side_sheet.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_sheet_pieces.h"
#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "shared/toast/app_toast.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The sheet over a desktop-sized navigator with a recording toast service.
struct SheetHarness : TaskFormHarness {
    SheetHarness() {
        // AppToast keeps these two pointers statically, outside this object, so the destructor has
        // to clear them again.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        Navigator::setAnimationsEnabled(false);
        window = std::make_unique<QWidget>();
        window->resize(1400, 900);
        navigator = new Navigator(window.get());
        navigator->resize(1400, 900);
        home = new QWidget;
        navigator->setHome(home);
        window->show();
    }
    // The window goes first, taking its child navigator with it while the provider container is
    // still alive. The container is disposed next. The toast pointers are cleared last, before
    // `toasts` and the base's clock are destroyed, so AppToast is not left pointing at dead
    // objects.
    ~SheetHarness() {
        window.reset();
        container.dispose();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Hides the base's open(key): here the form is reached through the sheet. The result of the
    // wait is not checked, so a sheet that fails to appear comes back as null.
    RequestTicketCreateTaskSheet* open(RequestTicketCreateTaskSheetArgs args = {}) {
        shown = std::make_unique<TaskResult<bool>>(
            showRequestTicketCreateTaskSideSheet(home, container, std::move(args)));
        spinUntil([&] { return navigator->findChild<RequestTicketCreateTaskSheet*>() != nullptr; });
        sheet = navigator->findChild<RequestTicketCreateTaskSheet*>();
        settle();
        return sheet;
    }
    // Reads `shown`, so open() must have run first; the same holds for result().
    bool isOpen() const { return !shown->isDone(); }
    std::optional<bool> result() {
        return shown->isDone() ? std::optional(shown->get()) : std::nullopt;
    }
    // Looks at the topmost route only. With the sheet itself on top the content is not a confirm
    // dialog, the cast fails and the answer is null, which tests read as "no prompt".
    CommonConfirmDialog* prompt() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    void pressCross() {
        QTest::mouseClick(sheet->header()->closeButton(), Qt::LeftButton);
        settle();
    }
    static void settle(int ms = 60) {
        // The condition is never true, so this runs events for the full `ms`. It suits checks that
        // something did not happen, where there is no condition to wait for.
        spinUntil([] { return false; }, ms);
    }
    static void type(CommonTextField* field, const QString& text) {
        // A multi-line field has a plain text edit and a single-line one a line edit; the keys
        // must go to the inner editor. Typing adds to text already there rather than replacing it.
        if (field->plainTextEdit()) {
            QTest::keyClicks(field->plainTextEdit(), text);
        } else {
            QTest::keyClicks(field->lineEdit(), text);
        }
    }

    RecordingToasts toasts;
    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
    std::unique_ptr<TaskResult<bool>> shown;
    // Turns null by itself when the sheet is deleted, unlike the raw pointer open() returns.
    QPointer<RequestTicketCreateTaskSheet> sheet;
};

// Gives the first selected radio's value, or nothing when none is selected.
std::optional<RequestTicketPriority> chosenPriority(RequestTicketCreateTaskSheet* sheet) {
    for (auto* radio : sheet->priorityRadios()) {
        if (radio->isSelected()) {
            return radio->value();
        }
    }
    return std::nullopt;
}

} // namespace

TEST(RequestTicketCreateTaskSheet, ShowsTheFieldsOfItsPurpose) {
    struct Case {
        const char* name;
        RequestTicketCreateTaskSheetArgs args;
        const char* title;
        bool subtitle;
        bool workFields; // title, priority, due row, description
        bool project;    // and the proof box and the attachment field
        bool related;
        bool assignRadios;
        bool forMe;
        bool memberPicker;
        bool ticketDropdown;
        bool proofOn;
        const char* button;
    };
    // Each row is one set of arguments and the parts it should bring. For the sub-task, for
    // example, the parent's proof rule turns the switch on, and the radios appear with members
    // chosen, so the member area shows at once. A started task keeps only the member picker and a
    // note in place of the work fields.
    const Case cases[] = {
        {"for a ticket",
         {.assignees = {{.id = "m-7", .name = "Aye Aye"}}, .target = ticketTarget()},
         "Create Task",
         false,
         true,
         true,
         false,
         false,
         false,
         false,
         true,
         false,
         "Create"},
        {"stand-alone",
         {},
         "Create Task",
         true,
         true,
         true,
         true,
         true,
         true,
         true,
         false,
         false,
         "Create"},
        {"a sub-task of a proof parent",
         {.parentId = QStringLiteral("t-1"), .parentRequiresProof = true},
         "Create Task",
         false,
         true,
         true,
         false,
         true,
         false,
         true,
         false,
         true,
         "Create"},
        {"an edit in to-do",
         {.edit = editSeed()},
         "Edit Task",
         false,
         true,
         false,
         false,
         false,
         false,
         true,
         false,
         false,
         "Update"},
        {"an edit of a started task",
         {.edit = editSeed(false)},
         "Edit Task",
         false,
         false,
         false,
         false,
         false,
         false,
         true,
         false,
         false,
         "Update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each row, so no form state or request carries over from the row
        // before.
        SheetHarness f;
        RequestTicketCreateTaskSheet* sheet = f.open(c.args);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->header()->titleLabel()->fullText(), c.title);
        EXPECT_EQ(sheet->header()->subtitleLabel() != nullptr, c.subtitle);
        EXPECT_EQ(sheet->titleField() != nullptr, c.workFields);
        EXPECT_EQ(sheet->priorityRadios().size(), c.workFields ? 3 : 0);
        EXPECT_EQ(sheet->dueDateField() != nullptr, c.workFields);
        EXPECT_EQ(sheet->descriptionField() != nullptr, c.workFields);
        EXPECT_EQ(sheet->startedNote() != nullptr, !c.workFields);
        EXPECT_EQ(sheet->projectField() != nullptr, c.project);
        EXPECT_EQ(sheet->proofSwitch() != nullptr, c.project);
        EXPECT_EQ(sheet->attachmentField() != nullptr, c.project);
        EXPECT_EQ(sheet->relatedField() != nullptr, c.related);
        EXPECT_EQ(sheet->forMeRadio() != nullptr, c.assignRadios);
        EXPECT_EQ(sheet->memberPicker() != nullptr, c.memberPicker);
        EXPECT_EQ(sheet->ticketAssigneeField() != nullptr, c.ticketDropdown);
        // The members radio and the member area are touched only in rows that expect the radios;
        // in the other rows these pointers are not relied on.
        if (c.assignRadios) {
            EXPECT_EQ(sheet->forMeRadio()->isSelected(), c.forMe);
            EXPECT_EQ(sheet->membersRadio()->isSelected(), !c.forMe);
            // isVisibleTo() asks whether the widget would show if the sheet did, so the answer
            // does not depend on the state of the windows above the sheet.
            EXPECT_EQ(sheet->memberArea()->isVisibleTo(sheet), !c.forMe);
        }
        // Both edit rows have no switch, so their `proofOn` value is not looked at.
        if (sheet->proofSwitch()) {
            EXPECT_EQ(sheet->proofSwitch()->value(), c.proofOn);
        }
        EXPECT_EQ(sheet->submitButton()->text(), c.button);
        EXPECT_FALSE(sheet->submitButton()->hasAction()) << "nothing to save yet";
    }
}

TEST(RequestTicketCreateTaskSheet, AnEditStartsPrefilled) {
    SheetHarness f;
    RequestTicketCreateTaskSheet* sheet = f.open({.edit = editSeed()});
    EXPECT_EQ(sheet->titleField()->text(), "Count the stock");
    EXPECT_EQ(sheet->descriptionField()->text(), "Shelves A to C");
    EXPECT_EQ(chosenPriority(sheet), RequestTicketPriority::scheduled);
    // The seed is due on 9 March at 09:00 and the clock stands at 10 March 12:00.
    EXPECT_TRUE(sheet->pastLine()->isVisibleTo(sheet)) << "the seed's due has passed";
    f.type(sheet->titleField(), QStringLiteral(" again"));
    f.settle(20);
    EXPECT_TRUE(sheet->submitButton()->hasAction())
        << "a new title saves while the past due stays as it was";
}

TEST(RequestTicketCreateTaskSheet, AStartedTaskSavesOnlyAnotherAssignee) {
    SheetHarness f;
    RequestTicketCreateTaskSheet* sheet = f.open({.edit = editSeed(false)});
    EXPECT_FALSE(sheet->submitButton()->hasAction());
    // The seed already belongs to m-1, so adding m-2 is the one change the form holds.
    sheet->form().setAssignees({"m-1", "m-2"});
    f.settle(20);
    ASSERT_TRUE(sheet->submitButton()->hasAction());
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !f.isOpen(); }));
    EXPECT_EQ(f.result(), true);
    // The whole map is compared, so any extra field fails the test: neither m-1 nor the title, due
    // or priority may be sent along.
    EXPECT_EQ(f.sent(QStringLiteral("/tasks/t-9")),
              (QMap<QString, QString>{{"assignee_id", "m-2"}}));
}

TEST(RequestTicketCreateTaskSheet, SwitchingToMembersShowsThePicker) {
    SheetHarness f;
    RequestTicketCreateTaskSheet* sheet = f.open();
    EXPECT_FALSE(sheet->memberArea()->isVisibleTo(sheet));
    // QTest delivers the click straight to the widget it is given, so it is aimed at the ink well
    // inside the radio, not at the radio around it.
    QTest::mouseClick(sheet->membersRadio()->findChild<CommonInkWell*>(), Qt::LeftButton);
    f.settle(20);
    EXPECT_FALSE(sheet->form().state().assignToMe);
    EXPECT_TRUE(sheet->memberArea()->isVisibleTo(sheet));
}

// How much is filled in decides the prompt. An untouched form closes at once, a title alone cannot
// be saved and gets the "close anyway" question, and a complete form is offered to be saved.
TEST(RequestTicketCreateTaskSheet, TheCloseGuardAsksOnlyWhenWorkWouldBeLost) {
    enum class Fill { nothing, titleOnly, complete };
    enum class Answer { none, confirm, cancel, dismiss };
    struct Case {
        const char* name;
        Fill fill;
        Answer answer;
        const char* promptMessage; // none: no prompt
        const char* confirm;
        const char* cancel;
        std::optional<bool> result; // none: still open
        int posts;
    };
    const char* save = "Do you want to save your changes before closing? They will be lost if you "
                       "don't.";
    const char* blocked = "This can't be saved right now. Close anyway? Your changes will be lost.";
    // The cancel button changes meaning with the prompt. On a form that cannot be saved it reads
    // "Cancel" and keeps the sheet open, so the result is unset; on a complete one it reads
    // "Discard" and closes with false. Confirm is the reverse in effect: "Close Anyway" posts
    // nothing and gives false, while "Create" sends one POST and gives true. Dismissing the prompt
    // by its cross leaves the sheet open in both.
    const Case cases[] = {
        {"untouched", Fill::nothing, Answer::none, nullptr, nullptr, nullptr, false, 0},
        {"a title only: close anyway", Fill::titleOnly, Answer::confirm, blocked, "Close Anyway",
         "Cancel", false, 0},
        {"a title only: cancel", Fill::titleOnly, Answer::cancel, blocked, "Close Anyway", "Cancel",
         std::nullopt, 0},
        {"a title only: dismissed", Fill::titleOnly, Answer::dismiss, blocked, "Close Anyway",
         "Cancel", std::nullopt, 0},
        {"complete: save", Fill::complete, Answer::confirm, save, "Create", "Discard", true, 1},
        {"complete: discard", Fill::complete, Answer::cancel, save, "Create", "Discard", false, 0},
        {"complete: dismissed", Fill::complete, Answer::dismiss, save, "Create", "Discard",
         std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetHarness f;
        RequestTicketCreateTaskSheet* sheet = f.open();
        if (c.fill != Fill::nothing) {
            f.type(sheet->titleField(), QStringLiteral("Fit the shelves"));
        }
        if (c.fill == Fill::complete) {
            f.type(sheet->descriptionField(), QStringLiteral("Aisle four"));
            // The due is set on the form directly, past the date and time widgets; title and
            // description are typed.
            sheet->form().setDueDate(TaskFormHarness::now().date().addDays(1));
            sheet->form().setDueTime(QTime(10, 0));
        }
        f.settle(20);
        f.pressCross();
        CommonConfirmDialog* dialog = f.prompt();
        if (!c.promptMessage) {
            EXPECT_EQ(dialog, nullptr);
        } else {
            // A failed ASSERT returns from the whole test, so the remaining rows would not run.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->titleLabel()->text(), "Save Changes?");
            EXPECT_EQ(dialog->messageLabel()->text(), c.promptMessage);
            EXPECT_EQ(dialog->confirmButton()->text(), c.confirm);
            EXPECT_EQ(dialog->cancelButton()->text(), c.cancel);
            switch (c.answer) {
            case Answer::confirm:
                QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
                break;
            case Answer::cancel:
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
                break;
            case Answer::dismiss:
                QTest::mouseClick(dialog->closeCross(), Qt::LeftButton);
                break;
            case Answer::none:
                break;
            }
        }
        // A row that should close waits up to 3000 ms but goes on as soon as it has. A row that
        // should stay open uses up the whole 200 ms, giving an unwanted close time to happen.
        spinUntil([&] { return !f.isOpen(); }, c.result ? 3000 : 200);
        // Unset and false are different here: still open against closed without saving.
        EXPECT_EQ(f.result(), c.result);
        EXPECT_EQ(f.h.backend.requestsTo(QStringLiteral("/tasks"), "POST").size(), c.posts);
        if (!c.result) {
            EXPECT_EQ(f.prompt(), nullptr) << "the prompt is gone, the sheet stays";
            // Every row that stays open has typed this title, and the sheet is still alive to be
            // read.
            EXPECT_EQ(sheet->titleField()->text(), "Fit the shelves");
        }
    }
}

TEST(RequestTicketCreateTaskSheet, TheCrossDoesNothingWhileTheTaskIsSent) {
    SheetHarness f;
    FakeHttpResponder* pending = nullptr;
    // Takes the place of the harness's immediate 201: the responder is kept and the request hangs
    // until the test answers it, which holds the form in its submitting state.
    f.h.backend.onDeferred(
        "POST", QStringLiteral("/tasks"),
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    RequestTicketCreateTaskSheet* sheet = f.open();
    TaskFormHarness::fill(sheet->form());
    f.settle(20);
    ASSERT_TRUE(sheet->submitButton()->hasAction());
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    // The cross may be pressed only once the request has reached the backend; before that the test
    // would not be looking at a submission under way.
    ASSERT_TRUE(spinUntil([&] { return pending != nullptr; }));
    ASSERT_TRUE(sheet->form().state().isSubmitting);
    // The form is complete, so at any other time this press would bring up the save prompt. No
    // prompt and an open sheet show that the press was ignored.
    f.pressCross();
    EXPECT_EQ(f.prompt(), nullptr);
    EXPECT_TRUE(f.isOpen());
    // The held request is answered at last, and the sheet closes with true as after an ordinary
    // save.
    pending->send(FakeHttpReply::json(201, QJsonObject{{"data", QJsonObject{{"id", 5}}}}));
    ASSERT_TRUE(spinUntil([&] { return !f.isOpen(); }));
    EXPECT_EQ(f.result(), true);
}

TEST(RequestTicketCreateTaskSheet, AFailedCreateShowsOneToastAndKeepsTheInput) {
    SheetHarness f;
    // Registered after the harness's own 201 for the same route, so the create fails with a
    // message code that the sheet must turn into readable text.
    f.h.backend.onJson("POST", "/tasks", 422,
                       QJsonObject{{"message", "task_linked_single_assignee"}});
    RequestTicketCreateTaskSheet* sheet = f.open();
    f.type(sheet->titleField(), QStringLiteral("Fit the shelves"));
    f.type(sheet->descriptionField(), QStringLiteral("Aisle four"));
    sheet->form().setDueDate(TaskFormHarness::now().date().addDays(1));
    sheet->form().setDueTime(QTime(10, 0));
    f.settle(20);
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !f.toasts.shown.empty(); }));
    // The first toast has arrived; the extra 100 ms lets a second one turn up, which the
    // comparison of the full list would then catch.
    f.settle(100);
    EXPECT_EQ(f.toasts.texts(),
              QStringList{"A task linked to a ticket can have only one assignee"});
    EXPECT_TRUE(f.isOpen());
    EXPECT_EQ(sheet->form().state().error, std::nullopt) << "shown once, then cleared";
    EXPECT_EQ(sheet->titleField()->text(), "Fit the shelves");
    EXPECT_TRUE(sheet->submitButton()->hasAction()) << "it may be sent again";
}

TEST(RequestTicketCreateTaskSheet, ATicketTaskOffersTheGivenCandidatesOrTheRoster) {
    SheetHarness f;
    RequestTicketCreateTaskSheet* sheet =
        f.open({.assignees = {{.id = "m-7", .name = "Aye Aye"}, {.id = "m-8", .name = "Bo Bo"}},
                .target = ticketTarget()});
    CommonSelectDropdown* dropdown = sheet->ticketAssigneeField();
    ASSERT_NE(dropdown, nullptr);
    // Exactly the two people passed in, in the order given, with nobody added.
    ASSERT_EQ(dropdown->options().size(), 2);
    EXPECT_EQ(dropdown->options()[1].label, "Bo Bo");
    EXPECT_FALSE(dropdown->options()[1].leading.isNull()) << "each person after an avatar";
    // The form is given the id, while the dropdown shows the name: m-8 becomes "Bo Bo".
    sheet->form().setAssignee(QStringLiteral("m-8"));
    f.settle(20);
    EXPECT_EQ(dropdown->value(), "Bo Bo");
}

TEST(RequestTicketCreateTaskSheet, ThePastAndOneAssigneeLinesFollowTheForm) {
    SheetHarness f;
    RequestTicketCreateTaskSheet* sheet = f.open();
    EXPECT_FALSE(sheet->pastLine()->isVisibleTo(sheet));
    // The clock stands at 12:00 on this day, so 11:00 is past and shows the line, and 13:00 is
    // still ahead and hides it again.
    sheet->form().setDueDate(TaskFormHarness::now().date());
    sheet->form().setDueTime(QTime(11, 0));
    f.settle(20);
    EXPECT_TRUE(sheet->pastLine()->isVisibleTo(sheet));
    sheet->form().setDueTime(QTime(13, 0));
    f.settle(20);
    EXPECT_FALSE(sheet->pastLine()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->oneAssigneeLine()->isVisibleTo(sheet));
}

// Escape must behave like the cross: an untouched sheet closes, and one with typed text asks
// first.
TEST(RequestTicketCreateTaskSheet, EscapeGoesThroughTheSameGuard) {
    struct Case {
        const char* name;
        bool typed;
        bool prompt;
    };
    const Case cases[] = {{"untouched", false, false}, {"a title typed", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetHarness f;
        RequestTicketCreateTaskSheet* sheet = f.open();
        if (c.typed) {
            f.type(sheet->titleField(), QStringLiteral("Fit"));
        }
        // Sent to the title's inner editor, so the key has to get from a text field to the sheet's
        // guard.
        QTest::keyClick(sheet->titleField()->lineEdit(), Qt::Key_Escape);
        f.settle();
        EXPECT_EQ(f.prompt() != nullptr, c.prompt);
        // One flag serves both checks, since the sheet stays open exactly when the prompt is up: a
        // typed title gives true and true, an untouched form false and false.
        EXPECT_EQ(f.isOpen(), c.prompt);
    }
}

/*
 * Opens the real side sheet on a navigator and works it with key presses and mouse clicks, while a
 * fake backend answers and a recorder collects the toasts. Replies are stubbed before the step
 * that asks for them; a test then opens the sheet, fills a tab, submits and waits for the sheet to
 * close or a toast to appear. Some choices, such as the template, the members and the due date,
 * are set on the form notifiers instead, and the widgets are expected to follow. The outcome is
 * checked in the widgets, the provider state, the recorded requests and the toasts.
 */
#include "call_ui_harness.h"

#include "recording_toasts.h"

#include "common_widget/common_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "features/auth/presentation/session_providers.h"
#include "features/call/presentation/call_note_form_notifier.h"
#include "features/call/presentation/call_note_tab_provider.h"
#include "features/call/presentation/call_ticket_form_notifier.h"
#include "features/call/presentation/widgets/call_note_side_sheet.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_notifier.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "json_fixture.h"
#include "shared/toast/app_toast.h"
#include "test_env_path.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A desktop-sized navigator to open the sheet on, "u-me" signed in, toasts recorded.
struct SheetHarness : CallUiHarness {
    // The user is signed in before any sheet exists, and animations are off so that routes open
    // and close without waiting on them.
    SheetHarness() {
        User user;
        user.id = QStringLiteral("u-me");
        container.read(sessionProvider).updateUser(user);
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
        host->resize(1280, 800);
        navigator = new Navigator(host.get());
        navigator->resize(1280, 800);
        navigator->setHome(new QLabel(QStringLiteral("call")));
        host->show();
        // Opening the sheet loads the templates, so this reply must be in place before `open`. A
        // test that wants another answer registers its own for the same path after construction
        // and before opening.
        api.backend.onJson("GET", "/work-request-templates", 200,
                           jsonFixture(testEnvPath("REQUEST_TICKET_DATA_FIXTURES_DIR"),
                                       QStringLiteral("template_options_internal.json")));
    }
    // The toast settings are static and would outlive `toasts` and the clock, so they are cleared
    // before those members are destroyed.
    ~SheetHarness() {
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Returns void because the fatal assertions of GoogleTest need it. `sheet` is usable once this
    // has passed, and the template load has ended by then, whether it succeeded or failed.
    void open() {
        showCallNoteSideSheet(navigator, container);
        settle();
        sheet = navigator->findChild<CallNoteSheet*>();
        ASSERT_FALSE(sheet.isNull());
        // The ticket tab loads its template choice on opening.
        ASSERT_TRUE(settleUntil([this] {
            return !sheet->formTab(CallNoteTab::ticket)->ticketType()->dropdown()->isLoading();
        }));
    }
    // A closed sheet can lose its route before its deferred delete runs, or be deleted already.
    // The first check covers the deleted widget, whose QPointer is null, and keeps `Route::of`
    // from being asked about it.
    bool isOpen() const { return !sheet.isNull() && Route::of(sheet) != nullptr; }
    CallNoteFormTab* tab(CallNoteTab which) { return sheet->formTab(which); }
    // Keys go to the inner editor, so the text travels from the widget to the form as it does for
    // a user. They add to what is already in the field.
    void type(CommonTextField* field, const QString& text) {
        QTest::keyClicks(field->editor(), text);
        settle();
    }
    // `index` counts the tabs from 0 in the order of the bar's labels: 0 is Note, 1 is Ticket and
    // 2 is Task.
    void tapTab(int index) {
        CommonTabBar* bar = sheet->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center().toPoint());
        settle();
    }
    void tapSubmit(CallNoteFormTab* tab) {
        QTest::mouseClick(tab->submitButton(), Qt::LeftButton);
        settle();
    }

    RecordingToasts toasts;
    Navigator* navigator = nullptr;
    // Becomes null by itself when the sheet is deleted, which `isOpen` relies on.
    QPointer<CallNoteSheet> sheet;
};

} // namespace

TEST(CallNoteSheet, OpensOnTheNoteTabAndTheTabBarSwitchesBodiesThatKeepTheirInput) {
    SheetHarness h;
    h.open();
    EXPECT_EQ(h.sheet->heading()->text(), "Add Note, Ticket or Task");
    EXPECT_EQ(h.sheet->tabBar()->labels(), (QStringList{"Note", "Ticket", "Task"}));
    EXPECT_EQ(h.sheet->currentTab()->tab(), CallNoteTab::note);
    EXPECT_EQ(h.sheet->width(), CallNoteSheet::desktopWidth);
    EXPECT_EQ(h.tab(CallNoteTab::note)->submitButton()->text(), "Create Note");
    EXPECT_EQ(h.tab(CallNoteTab::ticket)->submitButton()->text(), "Create Ticket");
    EXPECT_EQ(h.tab(CallNoteTab::task)->submitButton()->text(), "Create Task");
    // The note tab has neither a ticket type nor a date picker, so these accessors return null
    // there and callers must ask the right tab.
    EXPECT_EQ(h.tab(CallNoteTab::note)->ticketType(), nullptr);
    EXPECT_EQ(h.tab(CallNoteTab::note)->datePicker(), nullptr);

    h.type(h.tab(CallNoteTab::note)->titleField(), "Call summary");
    h.tapTab(1);
    // The chosen tab is kept in a provider as well as shown by the sheet, and a click on the bar
    // must move both.
    EXPECT_EQ(h.container.read(callNoteTabProvider).state(), CallNoteTab::ticket);
    EXPECT_EQ(h.sheet->currentTab()->tab(), CallNoteTab::ticket);
    h.type(h.tab(CallNoteTab::ticket)->titleField(), "Printer");
    h.tapTab(2);
    EXPECT_EQ(h.sheet->currentTab()->tab(), CallNoteTab::task);
    h.tapTab(0);
    // Each text is read from the field and from its form, which shows that switching tabs neither
    // rebuilt the body empty nor reset the state behind it.
    EXPECT_EQ(h.tab(CallNoteTab::note)->titleField()->text(), "Call summary");
    EXPECT_EQ(h.tab(CallNoteTab::ticket)->titleField()->text(), "Printer");
    EXPECT_EQ(h.container.read(callNoteFormProvider).state().title, "Call summary");
    EXPECT_EQ(h.container.read(callTicketFormProvider).state().title, "Printer");
}

// A screen reader reaches each field by its name; the description is a multi-line editor
// made after the field itself, which must still carry the hint.
TEST(CallNoteSheet, EveryTabsFieldsAreNamedAndShowTheirHints) {
    SheetHarness h;
    h.open();
    for (const CallNoteTab which : {CallNoteTab::note, CallNoteTab::ticket, CallNoteTab::task}) {
        SCOPED_TRACE(int(which));
        // The casts also check the kind of editor: a single line for the title and several lines
        // for the description. The placeholder is read from the inner editor, since that is what
        // the user sees.
        auto* title = qobject_cast<QLineEdit*>(h.tab(which)->titleField()->editor());
        auto* description =
            qobject_cast<QPlainTextEdit*>(h.tab(which)->descriptionField()->editor());
        ASSERT_NE(title, nullptr);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(title->accessibleName(), "Enter call summary");
        EXPECT_EQ(description->accessibleName(), "Enter Note here");
        EXPECT_EQ(description->placeholderText(), "Enter Note here");
    }
}

TEST(CallNoteSheet, ASavedNoteIsToastedAndClosesTheSheet) {
    SheetHarness h;
    h.api.backend.onJson("POST", "/notes", 201,
                         QJsonObject{{"data", QJsonObject{{"id", 9}, {"title", "Follow up"}}}});
    h.open();
    CallNoteFormTab* note = h.tab(CallNoteTab::note);
    // A button without an action cannot submit. It gains one when the form becomes valid: not with
    // both fields empty, not with the title alone, but with both filled.
    EXPECT_FALSE(note->submitButton()->hasAction());
    h.type(note->titleField(), "Follow up");
    EXPECT_FALSE(note->submitButton()->hasAction()) << "a description is required too";
    h.type(note->descriptionField(), "Call back on Monday");
    ASSERT_TRUE(note->submitButton()->hasAction());
    h.tapSubmit(note);
    // The reply arrives through the event loop after the click, so the test waits for the sheet to
    // close before it counts posts and toasts.
    ASSERT_TRUE(h.settleUntil([&] { return !h.isOpen(); }));
    const auto posts = h.api.backend.requestsTo("/notes", "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].jsonObject().value("context").toString(), "Call back on Monday");
    EXPECT_EQ(h.toasts.texts(ToastKind::success), QStringList{"Note created successfully"});
    EXPECT_FALSE(h.isOpen());
}

TEST(CallNoteSheet, AFailureIsToastedOnceAndTheFormKeepsItsInput) {
    SheetHarness h;
    h.api.backend.onJson("POST", "/notes", 422, QJsonObject{{"message", "title_too_long"}});
    h.open();
    CallNoteFormTab* note = h.tab(CallNoteTab::note);
    h.type(note->titleField(), "Follow up");
    h.type(note->descriptionField(), "Call back");
    h.tapSubmit(note);
    ASSERT_TRUE(h.settleUntil([&] { return !h.toasts.shown.empty(); }));
    EXPECT_EQ(h.toasts.texts(ToastKind::error).size(), 1);
    EXPECT_TRUE(h.toasts.texts(ToastKind::success).isEmpty());
    EXPECT_TRUE(h.isOpen());
    // The error is cleared from the form once it has been toasted, while the typed text stays. The
    // sheet is open for another try.
    EXPECT_FALSE(h.container.read(callNoteFormProvider).state().error.has_value());
    EXPECT_EQ(note->titleField()->text(), "Follow up");
    EXPECT_TRUE(note->submitButton()->hasAction()) << "it can be sent again";
}

TEST(CallNoteSheet, ClosingDuringANoteSubmitShowsNoToastAndTheNoteIsStillCreated) {
    SheetHarness h;
    QPointer<FakeHttpResponder> pending;
    h.api.backend.onDeferred(
        "POST", "/notes",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    h.open();
    CallNoteFormTab* note = h.tab(CallNoteTab::note);
    h.type(note->titleField(), "Follow up");
    h.type(note->descriptionField(), "Call back");
    h.tapSubmit(note);
    // The reply is held back, so the request must have reached the backend before the sheet is
    // closed; otherwise the test would not catch a submit in flight.
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    QTest::mouseClick(h.sheet->closeCross(), Qt::LeftButton);
    h.settle();
    EXPECT_FALSE(h.isOpen());
    // Earlier replies, such as the one for the templates, are already counted, so the wait below
    // looks for an increase and not for a fixed number.
    const int answered = h.api.recorder->responses;
    pending->send(FakeHttpReply::json(201, QJsonObject{{"data", QJsonObject{{"id", 4}}}}));
    // The reply reached the client, so a toast it would raise is raised by now.
    ASSERT_TRUE(h.settleUntil([&] { return h.api.recorder->responses > answered; }));
    EXPECT_EQ(h.api.backend.requestsTo("/notes", "POST").size(), 1);
    EXPECT_TRUE(h.toasts.shown.empty());
}

TEST(CallNoteSheet, TheTicketTabListsTheUsableTemplatesAndSendsTheChosenMember) {
    SheetHarness h;
    h.api.backend.onJson("POST", "/work-requests", 201,
                         jsonFixture(testEnvPath("REQUEST_TICKET_DATA_FIXTURES_DIR"),
                                     QStringLiteral("created_ticket.json")));
    h.open();
    const auto loads = h.api.backend.requestsTo("/work-request-templates", "GET");
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads[0].query.queryItemValue("usable_only"), "1");
    CallNoteFormTab* ticket = h.tab(CallNoteTab::ticket);
    ASSERT_NE(ticket->ticketType(), nullptr);
    CommonSelectDropdown* dropdown = ticket->ticketType()->dropdown();
    ASSERT_EQ(dropdown->options().size(), 2);
    EXPECT_EQ(dropdown->options()[1].label, "HR");
    EXPECT_EQ(dropdown->hint(), "Choose Ticket type");
    EXPECT_TRUE(dropdown->value().isEmpty());
    // The ticket tab is not the current one here. `isVisibleTo` asks whether the label would show
    // if its ancestor did, so the answer does not depend on the open tab.
    EXPECT_FALSE(ticket->ticketType()->errorLabel()->isVisibleTo(ticket));

    // The form holds the template's id and the dropdown shows its label, so setting "5" must make
    // "HR" appear.
    h.container.read(callTicketFormProvider).setTemplate("5");
    h.settle();
    EXPECT_EQ(dropdown->value(), "HR");
    h.type(ticket->titleField(), "Printer");
    h.type(ticket->descriptionField(), "Second floor");
    // The form can be sent with no member picked, because it starts out assigned to the signed-in
    // user.
    EXPECT_TRUE(ticket->submitButton()->hasAction());
    // "Members" with nobody picked cannot be sent; the member area shows.
    h.container.read(callTicketFormProvider).setAssignToMe(false);
    h.settle();
    EXPECT_TRUE(ticket->memberArea()->isVisibleTo(ticket));
    EXPECT_FALSE(ticket->submitButton()->hasAction());
    h.container.read(callTicketFormProvider).setAssignees({"u-7"});
    // The picker hands over the whole selection, but a ticket takes one assignee. From "u-7" and
    // then "u-7", "u-8", the newly added "u-8" is kept.
    h.container.read(callTicketFormProvider).setAssignees({"u-7", "u-8"});
    h.settle();
    ASSERT_TRUE(ticket->submitButton()->hasAction());
    h.tapSubmit(ticket);
    ASSERT_TRUE(h.settleUntil([&] { return !h.isOpen(); }));
    const auto posts = h.api.backend.requestsTo("/work-requests", "POST");
    ASSERT_EQ(posts.size(), 1);
    // The ticket is posted as multipart data. The parts are keyed by name so that single fields
    // can be checked whatever their order.
    QMap<QString, QString> fields;
    for (const FakeHttpPart& part : posts[0].multipartParts()) {
        fields.insert(part.name, QString::fromUtf8(part.body));
    }
    EXPECT_EQ(fields.value("template_id"), "5");
    EXPECT_EQ(fields.value("assignee_id"), "u-8") << "the member chosen last replaces the first";
    EXPECT_EQ(h.toasts.texts(ToastKind::success), QStringList{"Ticket created successfully"});
    EXPECT_FALSE(h.isOpen());
}

TEST(CallNoteSheet, TemplatesThatCannotLoadShowTheReasonBelowTheChoice) {
    SheetHarness h;
    // Takes the place of the successful reply registered by the harness, so the load made by
    // `open` fails.
    h.api.backend.onJson("GET", "/work-request-templates", 422,
                         QJsonObject{{"message", "templates_unavailable"}});
    h.open();
    CallTicketTypeDropdown* type = h.tab(CallNoteTab::ticket)->ticketType();
    EXPECT_TRUE(type->dropdown()->options().isEmpty());
    EXPECT_FALSE(type->dropdown()->isLoading());
    EXPECT_TRUE(type->errorLabel()->isVisibleTo(type));
    EXPECT_FALSE(type->errorLabel()->text().isEmpty());
}

TEST(CallNoteSheet, ADueMomentInThePastWarnsAndTheTaskNeedsADate) {
    SheetHarness h;
    h.open();
    CallNoteFormTab* task = h.tab(CallNoteTab::task);
    h.type(task->titleField(), "Send the quote");
    h.type(task->descriptionField(), "By e-mail");
    EXPECT_FALSE(task->submitButton()->hasAction()) << "a task needs its due date and time";
    const QDateTime now = h.api.time.now().toLocalTime();
    // The empty key has to equal the one the task tab uses; another key would reach a different
    // form and the sheet would not react.
    h.container.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
        .setDueDate(now.date());
    h.container.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
        .setDueTime(now.time().addSecs(-3600));
    h.settle();
    // QTime wraps at midnight: at 00:30, one hour back gives 23:30, which on today's date lies
    // ahead. The warning is therefore checked only from 01:00 on.
    if (now.time().hour() >= 1) {
        EXPECT_TRUE(task->pastWarning()->isVisibleTo(task));
        EXPECT_EQ(task->pastWarning()->text(), "This time has already passed. Pick a later time.");
        EXPECT_FALSE(task->submitButton()->hasAction());
    }
    // Only the date changes and the due time stays. With a clock at 14:00 the time is 13:00, now
    // two days on and 47 hours ahead, so the warning goes and the task can be sent.
    h.container.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
        .setDueDate(now.date().addDays(2));
    h.settle();
    EXPECT_FALSE(task->pastWarning()->isVisibleTo(task));
    EXPECT_TRUE(task->submitButton()->hasAction());
}

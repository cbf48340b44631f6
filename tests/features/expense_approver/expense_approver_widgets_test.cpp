/*
 * Operates the controls, side sheets and page of the expense approver feature as a user would,
 * with a scripted backend, a settable clock and recorded toasts behind them. ExpenseScreen sets up
 * that world around a navigator, and ExpensePageScreen adds the page. A sheet is opened by a show
 * function whose task is kept in a TaskResult, then found with shown(), operated, and awaited with
 * spinUntil. The clock moves only when a test moves it, whereas replies and queued events need the
 * event loop to spin. Sheets and page keep their state in providers, which the tests read or set
 * through the container.
 */
#include "expense_approver_fixture.h"

#include "recording_toasts.h"
#include "unreadable_replies.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/decor/row_action_disc.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/list_error_view.h"
#include "core/session/app_keys.h"
#include "fake_http_responder.h"
#include "features/expense_approver/presentation/expense_approver_form_providers.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "features/expense_approver/presentation/offered/expenses_approver_page.h"
#include "features/expense_approver/presentation/pages/expense_approver_card.h"
#include "features/expense_approver/presentation/sheets/confirm_expense_update_side_sheet.h"
#include "features/expense_approver/presentation/sheets/expense_approver_form_side_sheet.h"
#include "features/expense_approver/presentation/sheets/expense_edit_history_side_sheet.h"
#include "features/expense_approver/presentation/widgets/expense_approver_controls.h"
#include "features/expense_approver/presentation/widgets/expense_history_card.h"
#include "features/ticket_template/presentation/offered/audience_multi_select_dropdown.h"
#include "framework/navigation/navigator.h"
#include "shared/toast/app_toast.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A click where a person would make it: on the innermost widget under the centre, from
// which it travels up to whatever handles it.
void expenseTap(QWidget* widget) {
    // childAt looks for a child at the centre in this widget's own coordinates and gives null if
    // only the widget itself is there. The position then has to be mapped, as mouseClick expects
    // it in the coordinates of its target.
    const QPoint centre = widget->rect().center();
    QWidget* target = widget->childAt(centre);
    if (!target) {
        target = widget;
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
}

// The expense world on a navigator in a window of the given width, toasts recorded.
struct ExpenseScreen : ExpenseWorld {
    explicit ExpenseScreen(int width = 1280) {
        // These are static settings that reach beyond this object, so they are made before the
        // navigator exists, and the toast service and time source are taken back in the
        // destructor.
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // Toasts are held back as repeats across the process: each screen starts later.
        static int minutes = 0;
        // The counter is raised before use, so the first screen starts at 09:01 and the second at
        // 09:02.
        h.time.setNow(
            QDateTime(QDate(2026, 4, 1), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
        navigator = std::make_unique<Navigator>();
        navigator->resize(width, 800);
        home = new QWidget;
        navigator->setHome(home);
        navigator->show();
        navigatorKey.attach(navigator.get());
    }
    // Takes things down in the order of their dependencies: the key lets go of the navigator
    // before it is deleted, and the widgets go while the container in the base class still exists.
    // Toasts and clock belong to this object, so AppToast must not keep their addresses for the
    // next test.
    ~ExpenseScreen() {
        navigatorKey.attach(nullptr);
        navigator.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    // Finds the first widget of the type anywhere below the navigator, or null if there is none,
    // so callers assert on it before use.
    template <class W> W* shown() const { return navigator->findChild<W*>(); }

    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
};

} // namespace

TEST(ExpenseApproverControls, AmountsAreGroupedByThousands) {
    struct Case {
        std::optional<qint64> value;
        const char* grouped;
        const char* limit;
    } const cases[] = {
        {0, "0", "0 Ks"},
        {999, "999", "999 Ks"},
        {1000000, "1,000,000", "1,000,000 Ks"},
        {1234567, "1,234,567", "1,234,567 Ks"},
        {-1000, "-1,000", nullptr},
        {std::nullopt, "—", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expenseGrouped(c.value), c.grouped);
        if (c.limit) {
            ExpenseLimit limit(*c.value);
            EXPECT_EQ(limit.amountText(), c.limit);
        }
    }
    EXPECT_EQ(expenseAmountText(std::nullopt), "—");
    EXPECT_EQ(expenseAmountText(500000), "500,000 Ks");
}

TEST(ExpenseApproverControls, HistoryCardsShowOnlyWhatTheEntryHas) {
    ExpenseChangeLogEntry full;
    full.subjectLabel = QStringLiteral("Finance Manager");
    full.previousAmount = 100000;
    full.updatedAmount = 250000;
    full.affectsInFlight = true;
    full.createdAt = QDateTime(QDate(2026, 3, 2), QTime(14, 5));
    const ExpenseHistoryCard complete(full);
    ASSERT_NE(complete.timeLabel(), nullptr);
    EXPECT_EQ(complete.timeLabel()->text(), "2 Mar 2026 | 14:05");
    EXPECT_EQ(complete.previousAmount()->text(), "100,000 Ks");
    EXPECT_EQ(complete.updatedAmount()->text(), "250,000 Ks");
    EXPECT_NE(complete.warning(), nullptr);

    // Only the new amount is set. Time label and warning are then missing altogether and their
    // getters give null, while the previous amount keeps its label and shows a dash.
    ExpenseChangeLogEntry bare;
    bare.updatedAmount = 5000;
    const ExpenseHistoryCard sparse(bare);
    EXPECT_EQ(sparse.timeLabel(), nullptr);
    EXPECT_EQ(sparse.previousAmount()->text(), "—");
    EXPECT_EQ(sparse.warning(), nullptr);
}

TEST(ExpenseApproverControls, TheHeaderDropsItsTitleOnNarrowWindows) {
    int created = 0;
    for (const bool wide : {true, false}) {
        // The click is counted in both rounds, so the total of 2 shows that the create button
        // works with and without the title.
        ExpenseApproverPageHeader header([&created] { ++created; }, wide);
        EXPECT_EQ(header.title() != nullptr, wide);
        EXPECT_EQ(header.subtitle()->text(),
                  "Configure the approver details and expense limits for your team.");
        header.resize(800, 80);
        header.show();
        expenseTap(header.createButton());
    }
    EXPECT_EQ(created, 2);
}

TEST(ExpenseApproverControls, TheConfirmSheetAnswersRecomputeKeepOrNothing) {
    struct Case {
        const char* what;
        std::function<void(ConfirmExpenseUpdateSideSheet*)> act;
        std::optional<ApplyToPending> answer;
    } const cases[] = {
        {"confirm at once", [](auto* s) { expenseTap(s->confirmButton()); },
         ApplyToPending::recompute},
        {"second option",
         [](auto* s) {
             s->options()[1]->tap();
             EXPECT_TRUE(s->options()[1]->isSelected());
             EXPECT_FALSE(s->options()[0]->isSelected());
             expenseTap(s->confirmButton());
         },
         ApplyToPending::keep},
        {"cross", [](auto* s) { expenseTap(s->header()->closeCross()); }, std::nullopt},
        {"cancel",
         [](auto* s) {
             // An option picked before cancelling must not leak into the answer.
             s->options()[1]->tap();
             expenseTap(s->cancelButton());
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        ExpenseScreen screen;
        // The task ends only once the sheet is closed, so it is kept in answer while the sheet is
        // operated. In its result std::nullopt means closed without confirming, which is different
        // from ApplyToPending::none.
        TaskResult<std::optional<ApplyToPending>> answer(
            showConfirmExpenseUpdateSideSheet(*screen.container, screen.home));
        auto* sheet = screen.shown<ConfirmExpenseUpdateSideSheet>();
        ASSERT_NE(sheet, nullptr) << c.what;
        EXPECT_TRUE(sheet->options()[0]->isSelected()) << c.what;
        c.act(sheet);
        ASSERT_TRUE(spinUntil([&] { return answer.isDone(); })) << c.what;
        EXPECT_EQ(answer.get(), c.answer) << c.what;
    }
}

TEST(ExpenseApproverFormSheet, TheAmountFieldGroupsDigitsAndRefusesWhatDoesNotFit) {
    struct Case {
        const char* what;
        QString before;
        QString typed;
        QString shown;
        std::optional<qint64> amount;
    } const cases[] = {
        {"typed", {}, QStringLiteral("1234567"), QStringLiteral("1,234,567"), 1234567},
        {"pasted with commas", {}, QStringLiteral("12,34,5"), QStringLiteral("12,345"), 12345},
        {"letters are filtered", {}, QStringLiteral("9a8b"), QStringLiteral("98"), 98},
        {"a twentieth digit is refused",
         {},
         QStringLiteral("12345678901234567890"),
         QStringLiteral("1,234,567,890,123,456,789"),
         1234567890123456789},
        {"nines stop before the limit",
         {},
         QString(20, QLatin1Char('9')),
         QStringLiteral("999,999,999,999,999,999"),
         999999999999999999},
        {"the largest amount is kept",
         {},
         QStringLiteral("92233720368547758079"),
         QStringLiteral("9,223,372,036,854,775,807"),
         std::numeric_limits<qint64>::max()},
        {"a paste too large leaves what was typed", QStringLiteral("12"),
         QStringLiteral("1,234,567,890,123,456,789,012"), QStringLiteral("12"), 12},
    };
    // The limit is that of qint64, 9223372036854775807. Of 12345678901234567890 the first 19
    // digits fit and the twentieth is refused. Of twenty nines only 18 get in, as nineteen already
    // exceed the limit. The limit itself is accepted, and the 9 typed after it is refused.
    for (const Case& c : cases) {
        ExpenseScreen screen;
        TaskResult<void> open(
            showExpenseApproverFormSideSheet(*screen.container, screen.home, std::nullopt));
        auto* sheet = screen.shown<ExpenseApproverFormSideSheet>();
        ASSERT_NE(sheet, nullptr);
        QLineEdit* edit = sheet->amountField()->lineEdit();
        QTest::keyClicks(edit, c.before);
        // A text with commas goes in as one paste, the others key by key. That decides what a
        // refusal costs: typing loses just the digits that do not fit, while a paste too large is
        // refused whole, so 22 digits pasted after "12" leave "12".
        if (c.typed.contains(',')) {
            QApplication::clipboard()->setText(c.typed);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(edit, c.typed);
        }
        EXPECT_EQ(edit->text(), c.shown) << c.what;
        // Regrouping changes the length of the text, so the cursor has to end up behind the last
        // digit; otherwise the next key would land in the middle of the number.
        EXPECT_EQ(edit->cursorPosition(), c.shown.size()) << c.what;
        // The provider is keyed by the row under edit. With std::nullopt, the same argument the
        // sheet was opened with, the test reads the very state that the sheet writes.
        const auto& state =
            screen.container->read(expenseApproverFormProvider(std::nullopt)).state();
        EXPECT_EQ(state.draft.amount, c.amount) << c.what;
    }
    EXPECT_EQ(expenseAmountEdit(QString()), ExpenseAmountEdit{});
}

TEST(ExpenseApproverFormSheet, AnEditOffersTheImpactAndEnablesUpdateOnlyAfterAChange) {
    ExpenseScreen screen;
    ExpenseApproverRow row = expenseCard("c-1", 500000, 1, {"p-1"});
    row.departments = {{"d-1", "Finance", std::nullopt}};
    // Both lists are scripted before the sheet opens, since the pickers have a dropdown only once
    // their list has come.
    screen.h.backend.onJson(
        "GET", "/expense-approvers/positions", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "p-1"}, {"name", "Lead"}}}}});
    screen.h.backend.onJson(
        "GET", "/departments", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "d-1"}, {"name", "Finance"}}}}});
    TaskResult<void> open(showExpenseApproverFormSideSheet(*screen.container, screen.home, row));
    auto* sheet = screen.shown<ExpenseApproverFormSideSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->header()->title(), "Edit Expense Approver");
    EXPECT_EQ(sheet->amountField()->lineEdit()->text(), "500,000");
    ASSERT_EQ(sheet->impactOptions().size(), 2);
    EXPECT_TRUE(sheet->impactOptions()[0]->isSelected());
    EXPECT_FALSE(sheet->submitButton()->canPress());
    sheet->impactOptions()[1]->tap();
    EXPECT_FALSE(sheet->submitButton()->canPress()) << "the answer alone is no change";
    ASSERT_TRUE(spinUntil([&] {
        return sheet->subjectPicker() && sheet->subjectPicker()->dropdown() &&
               sheet->departmentPicker()->dropdown();
    }));
    EXPECT_EQ(sheet->subjectPicker()->dropdown()->selectedIds(), QStringList{"p-1"});

    // The key lands behind the last digit: 500,000 plus 0 gives 5000000, regrouped to 5,000,000.
    // The draft now differs from the row, which enables the update.
    QTest::keyClicks(sheet->amountField()->lineEdit(), QStringLiteral("0"));
    EXPECT_EQ(sheet->amountField()->lineEdit()->text(), "5,000,000");
    ASSERT_TRUE(sheet->submitButton()->canPress());
    // An emptied field differs from the row too, but the form is then incomplete, so a change
    // alone does not enable the button.
    QTest::keyClick(sheet->amountField()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(sheet->amountField()->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(sheet->amountField()->lineEdit()->text(), QString());
    EXPECT_FALSE(sheet->submitButton()->canPress()) << "no amount";

    // Switching the type drops the ids picked so far, because p-1 is the id of a position and does
    // not name a person. The picker is asked for again afterwards rather than kept from before,
    // and its caption has to follow the type.
    expenseTap(sheet->radio(ApproverSubjectType::person));
    EXPECT_TRUE(
        screen.container->read(expenseApproverFormProvider(row)).state().draft.refIds.isEmpty());
    EXPECT_TRUE(sheet->radio(ApproverSubjectType::person)->isSelected());
    EXPECT_FALSE(sheet->radio(ApproverSubjectType::position)->isSelected());
    ASSERT_NE(sheet->subjectPicker(), nullptr);
    const QList<TicketTemplateFieldLabel*> captions =
        sheet->subjectPicker()->findChildren<TicketTemplateFieldLabel*>();
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.first()->text(), "Persons");
}

TEST(ExpenseApproverFormSheet, ASavedCardClosesTheSheetAndAFailureIsToastedEveryTime) {
    ExpenseScreen screen;
    ExpenseApproverRow row = expenseCard("c-1", 500000, 1, {"p-1"});
    row.departments = {{"d-1", "Finance", std::nullopt}};
    // The handler captures status by reference and reads it at each request, so the test turns
    // failure into success later on by assigning it.
    int status = 422;
    screen.h.backend.on("POST", "/expense-approvers/c-1", [&](const FakeHttpRequest&) {
        return status == 200
                   ? FakeHttpReply::json(200, QJsonObject{{"data", expenseCardJson("c-1", 9)}})
                   : FakeHttpReply::json(
                         422, QJsonObject{{"message", "expense_approver_subject_duplicated"}});
    });
    TaskResult<void> open(showExpenseApproverFormSideSheet(*screen.container, screen.home, row));
    auto* sheet = screen.shown<ExpenseApproverFormSideSheet>();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->amountField()->lineEdit(), QStringLiteral("1"));
    // Two equal failures in a row must give two toasts. Waiting for canPress first matters, as the
    // button is refused while a card is being sent and the click would be lost.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(spinUntil([&] { return sheet->submitButton()->canPress(); }));
        expenseTap(sheet->submitButton());
        ASSERT_TRUE(
            spinUntil([&] { return screen.toasts.texts(ToastKind::error).size() == attempt; }));
        // The toast's closing timer starts after its first frame (a queued step): let it
        // start before moving time past it, or the second failure meets a toast still up.
        spinUntil([] { return false; }, 50);
        screen.h.time.advance(3000);
    }
    EXPECT_EQ(screen.toasts.texts(ToastKind::error).last(), "The same approver is picked twice");
    status = 200;
    ASSERT_TRUE(spinUntil([&] { return sheet->submitButton()->canPress(); }));
    // The sheet is deleted once it has closed, so the raw pointer cannot be used to ask about it.
    // The QPointer turns null on deletion, which is awaited separately because the task can be
    // done earlier.
    QPointer<ExpenseApproverFormSideSheet> guard(sheet);
    expenseTap(sheet->submitButton());
    ASSERT_TRUE(spinUntil([&] { return open.isDone(); }));
    EXPECT_TRUE(spinUntil([&] { return guard.isNull(); }));
    EXPECT_EQ(screen.toasts.texts(ToastKind::success), QStringList{"Success"});
}

TEST(ExpenseApproverFormSheet, ADoubleClickOnCreateSendsOneCard) {
    ExpenseScreen screen;
    screen.h.backend.on("POST", "/expense-approvers", [&](const FakeHttpRequest&) {
        // The request is already recorded when the handler runs, so a count of 1 marks the first.
        // A second one would be refused as a duplicate and show up as an error toast.
        const bool first = screen.h.backend.requestsTo("/expense-approvers", "POST").size() == 1;
        return first ? FakeHttpReply::json(201, QJsonObject{{"data", expenseCardJson("c-9", 1000)}})
                     : FakeHttpReply::json(
                           422, QJsonObject{{"message", "expense_approver_subject_duplicated"}});
    });
    const auto form = expenseApproverFormProvider(std::nullopt);
    // The second press of a double click can wait in the event queue behind the answer to
    // the first: posted when the card is saved, it arrives before the sheet closes.
    QPointer<CommonButton> create;
    bool posted = false;
    // The listener is set up before the sheet exists, while create is still null; until the button
    // is assigned further down it returns early. The posted flag keeps it to a single extra click,
    // however often a saved state is reported.
    ProviderSubscription late =
        screen.container->listen(form, [&](const ExpenseApproverFormState& state) {
            if (!state.saved || posted || !create) {
                return;
            }
            posted = true;
            const QPointF centre = QRectF(create->rect()).center();
            const QPointF global = create->mapToGlobal(centre);
            // The buttons argument is the state after the event: left is down after the press, and
            // no button after the release. postEvent takes ownership, so the events must come from
            // new.
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QCoreApplication::postEvent(
                    create, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                            type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                             : Qt::NoButton,
                                            Qt::NoModifier));
            }
        });
    TaskResult<void> open(
        showExpenseApproverFormSideSheet(*screen.container, screen.home, std::nullopt));
    QPointer<ExpenseApproverFormSideSheet> sheet = screen.shown<ExpenseApproverFormSideSheet>();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->amountField()->lineEdit(), QStringLiteral("1000"));
    // References and departments are set on the notifier directly, which spares the test the
    // picker lists. Together with the amount of 1000 they complete the draft, so the button can be
    // pressed.
    ExpenseApproverFormNotifier& notifier = screen.container->read(form);
    notifier.setRefIds({QStringLiteral("p-1")});
    notifier.setDepartmentIds({QStringLiteral("d-1")});
    create = sheet->submitButton();
    ASSERT_TRUE(create->canPress());

    // What the window system delivers for a double click: a click, then a press that is
    // also a double click, and its release.
    const QPoint centre = create->rect().center();
    QTest::mouseClick(create, Qt::LeftButton, {}, centre);
    QTest::mousePress(create, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(create, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(create, Qt::LeftButton, {}, centre);
    EXPECT_FALSE(create->canPress()) << "refused while the card is sent";
    ASSERT_TRUE(spinUntil([&] { return open.isDone() && sheet.isNull(); }));
    EXPECT_TRUE(posted);
    ASSERT_TRUE(spinUntil([&] { return !screen.container->read(form).state().isSubmitting; }));
    late.close();
    EXPECT_EQ(screen.h.backend.requestsTo("/expense-approvers", "POST").size(), 1);
    EXPECT_TRUE(screen.toasts.texts(ToastKind::error).isEmpty());
    EXPECT_EQ(screen.toasts.texts(ToastKind::success), QStringList{"Success"});
}

TEST(ExpenseHistory, TheRangeKeepsUndatedEntriesAndCountsTheWholeEndDay) {
    const QDate day(2026, 3, 10);
    // The id spells out the day offset and the time, so 23:59:59 on the day itself is "0235959"
    // and 23:59 on the day before is "-1235900". The expected lists below are written in these
    // ids.
    const auto at = [&](int dayOffset, QTime time) {
        ExpenseChangeLogEntry entry;
        entry.id = QString::number(dayOffset) + time.toString("hhmmss");
        entry.createdAt = QDateTime(day.addDays(dayOffset), time);
        return entry;
    };
    ExpenseChangeLogEntry undated;
    undated.id = QStringLiteral("undated");
    const QList<ExpenseChangeLogEntry> entries{at(0, QTime(23, 59, 59)), at(1, QTime(0, 0)),
                                               at(-1, QTime(23, 59)), undated};
    const auto ids = [&](std::optional<QDate> start, std::optional<QDate> end) {
        QStringList shown;
        for (const ExpenseChangeLogEntry& entry :
             expense_history_rules::withinRange(entries, start, end)) {
            shown << entry.id;
        }
        return shown;
    };
    // The end day counts up to its last second: 23:59:59 on the 10th stays and midnight on the
    // 11th goes. An entry without a time cannot be placed and passes whatever the range.
    EXPECT_EQ(ids(std::nullopt, day), QStringList({"0235959", "-1235900", "undated"}));
    EXPECT_EQ(ids(day, std::nullopt), QStringList({"0235959", "1000000", "undated"}));
    // No dated entry can lie from the 11th to the 10th, so only the undated one is left; a
    // reversed range is not swapped.
    EXPECT_EQ(ids(day.addDays(1), day), QStringList{"undated"}) << "start after end";
    EXPECT_EQ(ids(std::nullopt, std::nullopt).size(), 4);
}

TEST(ExpenseHistory, TheSheetNarrowsWithoutAskingAgain) {
    ExpenseScreen screen;
    screen.h.backend.onJson(
        "GET", "/work-request-change-logs", 200,
        QJsonObject{
            {"data", QJsonArray{QJsonObject{{"id", "old"},
                                            {"subject_label", "Lead"},
                                            {"created_at", "2026-01-05T10:00:00"}},
                                QJsonObject{{"id", "new"},
                                            {"subject_label", "Lead"},
                                            {"created_at", "2026-03-05T10:00:00"}},
                                QJsonObject{{"id", "undated"}, {"subject_label", "Lead"}}}}});
    const ExpenseApproverRow row = expenseCard("c-1", 1, 0, {"p-1"});
    TaskResult<void> open(showExpenseEditHistorySideSheet(*screen.container, screen.home, row));
    auto* sheet = screen.shown<ExpenseEditHistorySideSheet>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(spinUntil([&] { return sheet->cards().size() == 3; }));
    EXPECT_EQ(sheet->cards().last()->timeLabel(), nullptr) << "undated last";
    // From 1 February on, "old" of 5 January drops out and two cards remain. The end of 31 January
    // then removes "new" as well, leaving the undated one. The counts are read without spinning,
    // so the cards must follow the providers at once.
    screen.container->read(expenseHistoryStartProvider).set(QDate(2026, 2, 1));
    EXPECT_EQ(sheet->cards().size(), 2);
    screen.container->read(expenseHistoryEndProvider).set(QDate(2026, 1, 31));
    EXPECT_EQ(sheet->cards().size(), 1);
    screen.container->read(expenseHistoryStartProvider).set(std::nullopt);
    screen.container->read(expenseHistoryEndProvider).set(std::nullopt);
    EXPECT_EQ(sheet->cards().size(), 3);
    // After four changes of the range there is still one request: narrowing works on the entries
    // already loaded.
    EXPECT_EQ(screen.h.backend.requestsTo("/work-request-change-logs").size(), 1);

    expenseTap(sheet->header()->closeCross());
    ASSERT_TRUE(spinUntil([&] { return open.isDone(); }));
    // The range provider may be dropped some time after the task is done, so this is polled. If it
    // lived on, the next history would open with an old range.
    EXPECT_TRUE(spinUntil([&] {
        screen.h.time.advance(0);
        return !screen.container->exists(expenseHistoryStartProvider);
    })) << "the range goes with the sheet";
}

namespace {

// Adds the page to the screen. A test can still set cards after the constructor, since the reply
// is made only once the event loop spins.
struct ExpensePageScreen : ExpenseScreen {
    explicit ExpensePageScreen(int width = 1280) : ExpenseScreen(width) {
        page = new ExpensesApproverPage(*container, home);
        page->resize(width, 780);
        page->show();
    }
    // count is the total of list fetches since the screen was made, not the number of new ones: 1
    // for the opening, 2 after the next query. It is needed beside the data state, because the
    // list of the previous query may still be showing as data. The extra 20 ms of spinning let
    // queued follow-up work run and do not affect the result.
    bool settled(qsizetype count) {
        const bool done = spinUntil([&] {
            return fetches() >= count && page->cardList()->shown() == AsyncValueWidget::Shown::data;
        });
        spinUntil([] { return false; }, 20);
        return done;
    }
    const ExpenseApproverQuery& query() {
        return container->read(expenseApproverQueryProvider).state();
    }
    ExpensesApproverPage* page = nullptr;
};

} // namespace

TEST(ExpensesApproverPageTest, OpensOnActiveWithoutSearchOrApprover) {
    ExpensePageScreen screen;
    screen.cards = {expenseCardJson("c-1", 1000000, 0, "person", {"u-1"}),
                    expenseCardJson("c-2", 100000, 0, "position", {"p-1"}, {"d-1"})};
    ASSERT_TRUE(screen.settled(1));
    EXPECT_EQ(screen.page->tabController()->index(), 0);
    EXPECT_EQ(screen.page->searchField()->text(), QString());
    EXPECT_EQ(screen.page->approverFilter()->value(), QString());
    EXPECT_EQ(screen.page->approverFilter()->shownText(), "Approver");
    ASSERT_EQ(screen.page->cards().size(), 2);
    const QStringList tooltips = [&] {
        QStringList t;
        for (RowActionDisc* disc : screen.page->cards()[0]->discs()) {
            t << disc->toolTip();
        }
        return t;
    }();
    EXPECT_EQ(tooltips, QStringList({"Edit", "Archive", "Edit History"}));
    // The first card is made without departments, which the card spells out as a limit that holds
    // for all of them.
    const QList<QLabel*> labels = screen.page->cards()[0]->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == "All Departments"; }));

    // The tab is changed through the query provider instead of a click, so the index check also
    // shows that the tab bar follows the state.
    screen.container->read(expenseApproverQueryProvider).selectTab(ExpenseApproverStatus::archived);
    ASSERT_TRUE(screen.settled(2));
    EXPECT_EQ(screen.page->tabController()->index(), 1);
    ASSERT_FALSE(screen.page->cards().isEmpty());
    QStringList archived;
    for (RowActionDisc* disc : screen.page->cards()[0]->discs()) {
        archived << disc->toolTip();
    }
    EXPECT_EQ(archived, QStringList({"Restore", "Edit History"}));
}

TEST(ExpensesApproverPageTest, AnUnreadableListIsAnErrorWithRetryNeverNoData) {
    for (const UnreadableReply& bad : unreadableListReplies()) {
        SCOPED_TRACE(bad.name);
        ExpensePageScreen screen;
        screen.cardsReply = bad.reply;
        ASSERT_TRUE(spinUntil(
            [&] { return screen.page->cardList()->shown() == AsyncValueWidget::Shown::error; }));
        auto* error = qobject_cast<ListErrorView*>(screen.page->cardList()->content());
        ASSERT_NE(error, nullptr);
        ASSERT_NE(error->retryButton(), nullptr);

        // The bad reply has to go before the retry is pressed, or the second fetch would fail
        // again. The failed fetch counts as the first, hence settled(2).
        screen.cardsReply.reset();
        screen.cards = {expenseCardJson("c-1", 1000000, 0, "person", {"u-1"})};
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        ASSERT_TRUE(screen.settled(2));
        EXPECT_EQ(screen.page->cards().size(), 1);
    }
}

TEST(ExpensesApproverPageTest, SearchWaits400MsWhileClearingIsImmediate) {
    ExpensePageScreen screen;
    ASSERT_TRUE(screen.settled(1));
    QTest::keyClicks(screen.page->searchField()->lineEdit(), QStringLiteral("fin"));
    // The clock is moved by hand, so the border is exact: after 399 ms the query is still empty,
    // and one more brings "fin".
    screen.h.time.advance(399);
    EXPECT_EQ(screen.query().search, QString());
    screen.h.time.advance(1);
    EXPECT_EQ(screen.query().search, "fin");
    ASSERT_TRUE(screen.settled(2));
    ASSERT_NE(screen.page->searchField()->resetButton(), nullptr);
    // The clock is not moved after this click, so a clearing that went through the typing delay
    // would fail the next check.
    expenseTap(screen.page->searchField()->resetButton());
    EXPECT_EQ(screen.query().search, QString());
    EXPECT_EQ(screen.page->searchField()->text(), QString());
}

TEST(ExpensesApproverPageTest, AllClearsTheApproverFilter) {
    ExpensePageScreen screen;
    screen.h.backend.onJson(
        "GET", "/expense-approvers/positions", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "p-1"}, {"name", "Lead"}}}}});
    ASSERT_TRUE(screen.settled(1));
    // The server has one position, yet there are two options, because the entry for no filter is
    // put in front.
    ASSERT_TRUE(spinUntil([&] { return screen.page->approverFilter()->options().size() == 2; }));
    EXPECT_EQ(screen.page->approverFilter()->options()[0].label, "All");
    // The query holds the id p-1 while the filter shows the name, which comes from the options
    // awaited just before.
    screen.container->read(expenseApproverQueryProvider).filterByApprover(QStringLiteral("p-1"));
    EXPECT_EQ(screen.page->approverFilter()->value(), "Lead");
    ASSERT_TRUE(screen.settled(2));
    screen.container->read(expenseApproverQueryProvider).filterByApprover(std::nullopt);
    EXPECT_EQ(screen.page->approverFilter()->value(), QString());
    ASSERT_TRUE(screen.settled(3));
    // Without a filter the parameter must be missing altogether; an empty one would fail here as
    // well.
    EXPECT_FALSE(screen.h.backend.requestsTo("/expense-approvers", "GET")
                     .last()
                     .query.hasQueryItem("approver_ref_id"));
}

TEST(ExpensesApproverPageTest, TheArchiveSpinnerFollowsCheckQuestionAndRequest) {
    ExpensePageScreen screen;
    screen.cards = {expenseCardJson("c-1", 300000)};
    screen.holdImpact = true;
    screen.holdActions = true;
    // These are references to the screen's own pointers, which are null until the held request
    // arrives. Copies taken here would stay null.
    QPointer<FakeHttpResponder>& check = screen.heldImpact;
    QPointer<FakeHttpResponder>& archive = screen.heldAction;
    ASSERT_TRUE(screen.settled(1));
    // The disc is looked up anew at each use because the cards may be rebuilt in between, and null
    // is returned once the list is empty.
    const auto disc = [&] {
        return screen.page->cards().isEmpty() ? nullptr : screen.page->cards()[0]->disc("Archive");
    };
    expenseTap(disc());
    ASSERT_TRUE(spinUntil([&] { return !check.isNull(); }));
    EXPECT_TRUE(disc()->isLoading()) << "during the check";
    // The answer false leads to the plain confirm dialog, without the choice between recompute and
    // keep.
    check->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonObject{{"requires_confirmation", false}}}}));
    ASSERT_TRUE(spinUntil([&] { return screen.shown<CommonConfirmDialog>() != nullptr; }));
    // The spinner marks waiting for the server only, so it pauses while the user is asked and
    // comes back for the archive request.
    EXPECT_FALSE(disc()->isLoading()) << "during the question";
    CommonConfirmDialog* dialog = screen.shown<CommonConfirmDialog>();
    EXPECT_EQ(dialog->messageLabel()->text(),
              "Archive this expense approver? It moves to the Archived tab.");
    expenseTap(dialog->confirmButton());
    ASSERT_TRUE(spinUntil([&] { return !archive.isNull(); }));
    EXPECT_TRUE(disc()->isLoading()) << "during the request";
    EXPECT_TRUE(archive->request().multipartParts().isEmpty())
        << "a plain confirmation sends no answer";
    archive->send(FakeHttpReply::json(200, QJsonObject{{"data", expenseCardJson("c-1", 300000)}}));
    ASSERT_TRUE(spinUntil([&] { return screen.page->cards().isEmpty(); }));
    EXPECT_EQ(screen.toasts.texts(ToastKind::success), QStringList{"Success"});
}

/*
 * Works the real decision sheet the way a person does: picks a reason, types an amount and a
 * remark, presses "Submit" and checks what comes back. Two tests build the sheet directly and take
 * the result from a callback; the other two open it on the navigator of the harness and wait with
 * spinUntil() for the sheet or its result. What is chosen and typed is kept in
 * requestTicketDecisionNotifierProvider, in the container of the harness, so sheets opened one
 * after another share that state.
 */
#include "review_harness.h"

#include "common_widget/buttons/common_radio_base.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/request_ticket/presentation/providers/request_ticket_decision_notifier.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_decision_side_sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using request_ticket_sheets::RequestTicketDecisionSideSheet;

namespace {

// Chooses a reason by its label, as a person would.
void choose(RequestTicketDecisionSideSheet& sheet, const QString& reason) {
    for (CommonRadioBase* radio : sheet.reasonRadios()) {
        if (radio->label() == reason) {
            // Taps the text beside the radio, so this also relies on the label being part of what
            // can be pressed.
            tap(radio->labelWidget());
            return;
        }
    }
    ADD_FAILURE() << "no reason " << reason.toStdString();
}

void typeInto(CommonTextField* field, const QString& text) {
    // Goes through key events, so whatever the field filters out while typing is filtered here
    // too. The keys add to the text already there and do not replace it.
    QWidget* editor = field->editor();
    editor->setFocus();
    QTest::keyClicks(editor, text);
}

RequestTicketDecisionArgs approveArgs(bool needsAmount) {
    RequestTicketDecisionArgs args;
    args.title = QStringLiteral("Approve Remark");
    args.options = {QStringLiteral("Within budget"), QStringLiteral("Needs purchase")};
    // A purchase reason must also stand among the options to be offered. This list only marks
    // which of them asks for an amount.
    args.purchaseOptions = {QStringLiteral("Needs purchase")};
    args.reasonLabel = QStringLiteral("Approve Reason");
    args.needsAmount = needsAmount;
    return args;
}

} // namespace

// "Submit" over the reasons, the purchase reasons, whether an amount is needed, whether the
// remark is required and what was chosen and typed, through the real sheet.
TEST(RequestTicketDecisionSheet, SubmitFollowsItsThreeRules) {
    // The three rules: when reasons are offered, one must be chosen; when the chosen one is a
    // purchase reason and an amount is needed, it must be typed; when the remark is required, it
    // must not be blank. All must hold at once, so in the last case the amount 5 does not help
    // against the blank remark.
    struct Case {
        const char* name;
        QStringList options;
        QStringList purchase;
        bool needsAmount;
        bool remarkRequired;
        std::optional<QString> choose;
        QString remark;
        QString amount;
        bool enabled;
    };
    const QStringList reasons{"Within budget", "Needs purchase"};
    const QStringList purchase{"Needs purchase"};
    const Case cases[] = {
        {"reasons, none chosen", reasons, purchase, false, false, {}, "", "", false},
        {"reasons, one chosen, remark optional", reasons, purchase, false, false, "Within budget",
         "", "", true},
        {"no reasons, remark required, blank", {}, {}, false, true, {}, "   ", "", false},
        {"no reasons, remark required, typed", {}, {}, false, true, {}, " ok ", "", true},
        {"no reasons, nothing required", {}, {}, false, false, {}, "", "", true},
        {"purchase reason, amount needed, none", reasons, purchase, true, false, "Needs purchase",
         "", "", false},
        {"purchase reason, amount needed, typed", reasons, purchase, true, false, "Needs purchase",
         "", "250000", true},
        {"purchase reason, amount optional", reasons, purchase, false, false, "Needs purchase", "",
         "", true},
        {"other reason, amount needed", reasons, purchase, true, false, "Within budget", "", "",
         true},
        {"purchase reason typed, remark required but blank", reasons, purchase, true, true,
         "Needs purchase", "", "5", false},
    };
    // One harness serves all cases, so a reason, amount or remark left behind by one sheet would
    // spoil the next case.
    ReviewHarness f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestTicketDecisionArgs args;
        args.title = QStringLiteral("Approve Remark");
        args.options = c.options;
        args.purchaseOptions = c.purchase;
        args.needsAmount = c.needsAmount;
        args.remarkRequired = c.remarkRequired;
        // New for each case and captured by reference in the callback, so a result can only come
        // from the sheet of this case.
        std::optional<RequestTicketDecisionResult> result;
        auto* sheet = new RequestTicketDecisionSideSheet(
            f.container, args, [&](RequestTicketDecisionResult r) { result = r; },
            f.navigator.get());
        sheet->resize(512, 800);
        sheet->show();
        if (c.choose) {
            choose(*sheet, *c.choose);
        }
        // Comes after the choice, because the amount field is shown only once a purchase reason is
        // selected.
        if (!c.amount.isEmpty()) {
            ASSERT_NE(sheet->amountField(), nullptr);
            ASSERT_TRUE(sheet->purchaseBlock()->isVisibleTo(sheet));
            typeInto(sheet->amountField(), c.amount);
        }
        if (!c.remark.isEmpty()) {
            typeInto(sheet->remarkField(), c.remark);
        }
        EXPECT_EQ(sheet->submitButton()->canPress(), c.enabled);
        // Asks the rule itself for the same answer, so the button and canSubmit() cannot drift
        // apart unnoticed.
        EXPECT_EQ(request_ticket_decision::canSubmit(
                      f.container.read(requestTicketDecisionNotifierProvider).state(), args),
                  c.enabled);
        // Tapped even when it should be disabled: the missing result then shows that a press
        // really does nothing.
        tap(sheet->submitButton());
        EXPECT_EQ(result.has_value(), c.enabled);
        if (result) {
            EXPECT_EQ(result->option, c.choose);
            EXPECT_EQ(result->remark, c.remark) << "the remark as typed; the sender trims it";
        }
        delete sheet;
    }
}

TEST(RequestTicketDecisionSheet, OnlyAPurchaseReasonShowsAndReturnsTheAmount) {
    ReviewHarness f;
    std::optional<RequestTicketDecisionResult> result;
    // The result goes to the callback and the sheet stays in place after "Submit", which lets this
    // test submit twice.
    RequestTicketDecisionSideSheet sheet(f.container, approveArgs(true),
                                         [&](RequestTicketDecisionResult r) { result = r; });
    sheet.resize(512, 800);
    sheet.show();
    ASSERT_EQ(sheet.reasonRadios().size(), 2);
    EXPECT_FALSE(sheet.purchaseBlock()->isVisibleTo(&sheet));
    const QList<QLabel*> labels = sheet.findChildren<QLabel*>();
    const bool captioned = std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->text() == QLatin1String("Approve Reason");
    });
    EXPECT_TRUE(captioned);

    choose(sheet, QStringLiteral("Needs purchase"));
    EXPECT_TRUE(sheet.purchaseBlock()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.reasonRadios()[1]->isSelected());
    typeInto(sheet.amountField(), QStringLiteral("1,000"));
    EXPECT_EQ(sheet.amountField()->text(), "1000") << "only the digits go in";
    // Emptied first, since pasted text would otherwise join the 1000 already typed.
    sheet.amountField()->lineEdit()->clear();
    // Sign, separators and currency all fall away, and the digits on both sides of the comma run
    // together: 2, 500 and 00 give 250000.
    QApplication::clipboard()->setText(QStringLiteral("-2.500,00 Ks"));
    sheet.amountField()->lineEdit()->paste();
    EXPECT_EQ(sheet.amountField()->text(), "250000") << "a paste keeps only the digits too";
    // The filtered text is what reaches the state, not the text from the clipboard.
    EXPECT_EQ(f.container.read(requestTicketDecisionNotifierProvider).state().amount, "250000");

    // Another reason hides the field and leaves the typed amount out of the result.
    choose(sheet, QStringLiteral("Within budget"));
    EXPECT_FALSE(sheet.purchaseBlock()->isVisibleTo(&sheet));
    ASSERT_TRUE(sheet.submitButton()->canPress());
    tap(sheet.submitButton());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (RequestTicketDecisionResult{std::nullopt, QStringLiteral("Within budget"),
                                                    QString()}));

    // Going back to the purchase reason returns the earlier amount without typing it again. Hiding
    // the field therefore keeps the amount in the state and only leaves it out of the result.
    choose(sheet, QStringLiteral("Needs purchase"));
    tap(sheet.submitButton());
    EXPECT_EQ(result->amount, "250000");
}

// Opened on the navigator: the chevron gives none, "Submit" the result, and every opening
// starts from nothing, however the one before ended.
TEST(RequestTicketDecisionSheet, EachOpeningStartsEmptyAndOnlySubmitReturns) {
    ReviewHarness f;
    // The arguments are the same for each opening, so a difference between two openings can only
    // come from what the earlier one left behind.
    const auto open = [&] {
        return TaskResult<std::optional<RequestTicketDecisionResult>>(
            showRequestTicketDecisionSideSheet(f.navigator.get(), f.container, approveArgs(true)));
    };
    auto first = open();
    spinUntil([&] { return f.shown<RequestTicketDecisionSideSheet>() != nullptr; });
    RequestTicketDecisionSideSheet* sheet = f.shown<RequestTicketDecisionSideSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), request_ticket_sheets::kDecisionDesktopWidth);
    // All three inputs are filled before leaving, so that a leftover of any of them would show in
    // the next opening.
    choose(*sheet, QStringLiteral("Needs purchase"));
    typeInto(sheet->amountField(), QStringLiteral("900"));
    typeInto(sheet->remarkField(), QStringLiteral("Fine"));
    tap(sheet->header()->backButton());
    spinUntil([&] { return first.isDone(); });
    ASSERT_TRUE(first.isDone());
    EXPECT_FALSE(first.get()) << "the chevron returns none";

    auto second = open();
    // The earlier sheet may still be found for a moment, so the wait asks for a different one. The
    // old pointer is only compared here, not used.
    spinUntil([&] {
        RequestTicketDecisionSideSheet* now = f.shown<RequestTicketDecisionSideSheet>();
        return now && now != sheet;
    });
    sheet = f.shown<RequestTicketDecisionSideSheet>();
    ASSERT_NE(sheet, nullptr);
    // The state and the widgets are checked separately, since a field could keep its own text
    // while the state is already empty.
    EXPECT_EQ(f.container.read(requestTicketDecisionNotifierProvider).state(),
              RequestTicketDecisionState{});
    EXPECT_FALSE(sheet->reasonRadios()[0]->isSelected());
    EXPECT_FALSE(sheet->reasonRadios()[1]->isSelected());
    EXPECT_FALSE(sheet->purchaseBlock()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->remarkField()->text().isEmpty());
    EXPECT_FALSE(sheet->submitButton()->canPress());
    choose(*sheet, QStringLiteral("Needs purchase"));
    // Looked at only after choosing the purchase reason, which brings the field back into view.
    // The 900 typed in the first opening must not be in it.
    EXPECT_TRUE(sheet->amountField()->text().isEmpty());
    typeInto(sheet->amountField(), QStringLiteral("75"));
    tap(sheet->submitButton());
    spinUntil([&] { return second.isDone(); });
    ASSERT_TRUE(second.isDone());
    ASSERT_TRUE(second.get());
    EXPECT_EQ(*second.get(),
              (RequestTicketDecisionResult{QStringLiteral("75"), QStringLiteral("Needs purchase"),
                                           QString()}));

    auto third = open();
    spinUntil([&] {
        RequestTicketDecisionSideSheet* now = f.shown<RequestTicketDecisionSideSheet>();
        return now && now != sheet;
    });
    EXPECT_EQ(f.container.read(requestTicketDecisionNotifierProvider).state(),
              RequestTicketDecisionState{})
        << "empty after a submit too";
    // Closing without a value ends the opening with no result, just as the chevron does.
    f.navigator->pop();
    spinUntil([&] { return third.isDone(); });
    EXPECT_FALSE(third.get());
}

TEST(RequestTicketDecisionSheet, NarrowWindowsGetMostOfTheWidth) {
    ReviewHarness f(700);
    auto opened = TaskResult<std::optional<RequestTicketDecisionResult>>(
        showRequestTicketDecisionSideSheet(f.navigator.get(), f.container, approveArgs(false)));
    spinUntil([&] { return f.shown<RequestTicketDecisionSideSheet>() != nullptr; });
    RequestTicketDecisionSideSheet* sheet = f.shown<RequestTicketDecisionSideSheet>();
    ASSERT_NE(sheet, nullptr);
    // 92 percent of 700 is 644. The tolerance of one pixel leaves room for rounding to a whole
    // width.
    EXPECT_NEAR(sheet->width(), 700 * 0.92, 1.0);
    // Closes the sheet and waits for the opening to end, so that none is still pending when the
    // harness goes away.
    f.navigator->pop();
    spinUntil([&] { return opened.isDone(); });
}

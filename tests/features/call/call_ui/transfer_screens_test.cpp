/*
 * Takes a call transfer through its screens on a fake backend and phone: picker, options sheet,
 * consultation or blind confirmation, merged view and finished view. Most tests start with
 * pickRecipient(), wait for the roster rows, act by click or through the panel, then call settle()
 * before reading widgets. The panel's transfer state decides which screen CallTransferView shows,
 * so tests check that state and the visible view together. Some views are also built directly with
 * fixed data to check their texts. Replies for the backend are registered before the action that
 * sends the request.
 */
#include "transfer_ui_harness.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/decor/doodle_panel_background.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/async_value_widget.h"
#include "features/call/presentation/transfer_providers.h"
#include "features/call/presentation/widgets/caller_initial.h"
#include "features/call/presentation/widgets/dial_pad.h"
#include "features/call/presentation/widgets/finished_transfer_view.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "features/call/presentation/widgets/transfer_consult_view.h"
#include "features/call/presentation/widgets/transfer_controls.h"
#include "features/call/presentation/widgets/transfer_merged_view.h"
#include "features/call/presentation/widgets/transfer_options_side_sheet.h"
#include "features/call/presentation/widgets/transfer_picker_view.h"
#include "framework/navigation/route.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// The same person as the first roster row, so a target picked by clicking row 0 can be compared
// with this constant as a whole.
const TransferTarget kTransferKyaw{QStringLiteral("u-1"), QStringLiteral("Kyaw Kyaw"),
                                   QStringLiteral("0912345678")};

// The defaults describe a free line, so a case names do-not-disturb or a line state just when it
// is about them.
CallPresence transferPresence(const QString& id, bool account, bool connected, bool dnd = false,
                              CallLineState line = CallLineState::available) {
    CallPresence p;
    p.userId = id;
    p.hasAccount = account;
    p.connected = connected;
    p.doNotDisturb = dnd;
    p.lineState = line;
    return p;
}

// A call shown by its number only.
ActiveCall transferNumberOnlyCall() {
    ActiveCall call;
    call.phase = ActiveCallPhase::connected;
    call.number = QStringLiteral("0977123456");
    call.hasServerCall = true;
    // 125 000 ms is 2 minutes and 5 seconds, which the held call card must show as 02:05.
    call.elapsed = std::chrono::milliseconds(125'000);
    return call;
}

// Looks the picker up anew at each call, because the view on screen changes with the stage. Null
// while another screen is showing.
TransferPickerView* transferPicker(TransferUiHarness& h) {
    return h.shown<TransferPickerView>();
}

// Opens the sheet the way a user does, by a click on the row's transfer button. The row must be on
// screen, since a row out of view has an empty button rectangle. Returns null when the picker or
// its rows are not there, so callers assert on the result before using it.
TransferOptionsSheet* openTransferSheet(TransferUiHarness& h, int row = 0) {
    TransferPickerView* view = transferPicker(h);
    if (!view) {
        return nullptr;
    }
    TransferMemberRows* rows = view->recipientList()->rows();
    if (!rows) {
        return nullptr;
    }
    // The click goes to the viewport because the rows are painted there and have no button widgets
    // of their own; the rectangle is in the viewport's coordinates.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->transferButtonRect(row).center());
    h.settle();
    return h.navigator->findChild<TransferOptionsSheet*>();
}

// A closed sheet may be gone already or still exist off its route, and both count as closed. The
// null check comes first because Route::of needs a live widget.
bool isTransferSheetOpen(const QPointer<TransferOptionsSheet>& sheet) {
    return !sheet.isNull() && Route::of(sheet) != nullptr;
}

// The roster loads asynchronously, and until then the list may have no rows widget at all. Each
// turn asks for the picker and the rows again, so no stale pointer is kept between turns. Returns
// false if the rows do not arrive in time.
bool waitForTransferRows(TransferUiHarness& h) {
    return spinUntil([&] {
        TransferPickerView* view = transferPicker(h);
        return view && view->recipientList()->rows() &&
               !view->recipientList()->rows()->members().isEmpty();
    });
}

// Keeps the list's order, so a comparison checks the sorting as well as who is in it.
QStringList transferIdsOf(const QList<CompanyMember>& members) {
    QStringList ids;
    for (const CompanyMember& m : members) {
        ids << m.id;
    }
    return ids;
}

} // namespace

TEST(CallTransferView, PicksTheScreenForTheStage) {
    using Screen = CallTransferView::Screen;
    const ActiveCall call = transferNumberOnlyCall();
    // Starts from the initial transfer and changes just the stage and, if asked, the target, so a
    // case depends on those two alone.
    const auto withStage = [](TransferStage stage, bool target) {
        CallTransfer t = CallTransfer::initial;
        t.stage = stage;
        if (target) {
            t.target = kTransferKyaw;
        }
        return t;
    };
    struct Case {
        std::optional<ActiveCall> call;
        std::optional<CallTransfer> transfer;
        Screen screen;
    };
    // Without a call or without a transfer nothing is shown, whatever the stage. Past pickTarget a
    // target is needed too: consulting or merged without one falls back to the picker, as those
    // screens have nobody to name.
    const Case cases[] = {
        {std::nullopt, withStage(TransferStage::pickTarget, false), Screen::none},
        {std::nullopt, withStage(TransferStage::consulting, true), Screen::none},
        {call, std::nullopt, Screen::none},
        {call, withStage(TransferStage::pickTarget, false), Screen::picker},
        {call, withStage(TransferStage::pickTarget, true), Screen::picker},
        {call, withStage(TransferStage::consulting, true), Screen::consult},
        {call, withStage(TransferStage::confirmBlind, true), Screen::consult},
        {call, withStage(TransferStage::merged, true), Screen::merged},
        {call, withStage(TransferStage::consulting, false), Screen::picker},
        {call, withStage(TransferStage::merged, false), Screen::picker},
    };
    for (const Case& c : cases) {
        // The printed number is the stage of the failing case; a case without a transfer prints
        // pickTarget's number.
        EXPECT_EQ(CallTransferView::screenFor(c.call, c.transfer), c.screen)
            << int(c.transfer ? c.transfer->stage : TransferStage::pickTarget);
    }

    // The same on screen, following the panel through a flow.
    TransferUiHarness h;
    EXPECT_EQ(h.view->current(), nullptr);
    h.pickRecipient();
    ASSERT_NE(transferPicker(h), nullptr);
    // A blind choice moves straight to the confirmation, which is the consult view in its blind
    // form, so no server reply has to be prepared here.
    runTask(h.panel().chooseTransfer(CallTransferMode::blind, kTransferKyaw));
    h.settle();
    ASSERT_NE(h.shown<TransferConsultView>(), nullptr);
    EXPECT_TRUE(h.shown<TransferConsultView>()->isBlind());
    runTask(h.panel().cancelTransfer());
    h.settle();
    EXPECT_EQ(h.view->screen(), Screen::none);
    EXPECT_EQ(h.view->current(), nullptr);
}

TEST(TransferRecipientRows, PresenceLineFollowsTheTable) {
    TransferUiHarness h;
    auto* rows = new TransferMemberRows([](const CompanyMember&) {}, h.host.get());
    const QList<CompanyMember> members{
        transferMember("u-0", "No entry"),  transferMember("u-1", "No line"),
        transferMember("u-2", "Free"),      transferMember("u-3", "Do not disturb"),
        transferMember("u-4", "On a call"), transferMember("u-5", "Away")};
    rows->setMembers(members);
    // u-0 is left out on purpose, to cover a member with no presence entry. The others vary one
    // thing at a time: u-1 has no account, u-3 is on do-not-disturb with a free line, u-4 is
    // talking, and u-5 has an account but is not connected.
    rows->setPresences({{"u-1", transferPresence("u-1", false, true)},
                        {"u-2", transferPresence("u-2", true, true)},
                        {"u-3", transferPresence("u-3", true, true, true)},
                        {"u-4", transferPresence("u-4", true, true, false, CallLineState::talking)},
                        {"u-5", transferPresence("u-5", true, false)}});
    const QColor muted = transferToneColor(TransferTone::muted, rows);
    struct Case {
        const char* label;
        QColor dot;
    };
    // Matched to the members by index, so both lists must keep the same order. For example, index
    // 3 is u-3: connected and available, yet Busy because do-not-disturb wins.
    const Case expected[] = {{"", {}},
                             {"", {}},
                             {"Active Now", transfer_colors::green()},
                             {"Busy", transfer_colors::orange()},
                             {"Busy", transfer_colors::orange()},
                             {"Offline", muted}};
    for (int i = 0; i < members.size(); ++i) {
        const TransferMemberRows::PresenceLine line = rows->presenceLineOf(members[i]);
        EXPECT_EQ(line.label, QString::fromLatin1(expected[i].label)) << i;
        // An empty label means no line is shown, so its dot colour is of no interest.
        if (!line.label.isEmpty()) {
            EXPECT_EQ(line.dot, expected[i].dot) << i;
        }
    }
    // The label is worked out from the current locale at each call, so switching the language
    // changes it without setting the presences again.
    h.scope->setLocale(AppLocale::myanmar());
    EXPECT_NE(rows->presenceLineOf(members[2]).label, QStringLiteral("Active Now"));
}

TEST(TransferRecipientRows, DiscsStandOutFromThePanelInBothThemes) {
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        // The theme controller is shared by the whole process, so the mode is set before the
        // widgets are built and put back to light after the loop. Otherwise later tests would run
        // in the dark theme.
        ThemeController::instance().setThemeMode(mode);
        TransferUiHarness h;
        auto* rows = new TransferMemberRows([](const CompanyMember&) {});
        auto* panel = new DoodlePanelBackground(rows, h.host.get());
        panel->setGeometry(0, 0, 400, 2 * TransferMemberRows::rowHeight);
        panel->show();
        rows->setMembers({transferMember("u-1", "Aye"), transferMember("u-2", "Bo")});
        h.settle();
        const QColor panelColour = appColors(panel).panelBg;
        // Comparing the two colours first gives the pixel checks below their worth: if disc and
        // panel were equal, a disc that was never painted would pass them.
        EXPECT_NE(transfer_colors::rowDisc(rows), panelColour) << int(mode);
        const QImage image = panel->grab().toImage();
        // The middle of the first row's transfer button, beside its icon, and of its initial
        // disc, beside the letter.
        const QRect button = rows->transferButtonRect(0);
        // Row geometry is in viewport coordinates while the picture is of the panel, so each point
        // is mapped over before its pixel is read.
        const QPoint onButton = rows->viewport()->mapTo(panel, button.topLeft() + QPoint(15, 4));
        const QPoint onDisc =
            rows->viewport()->mapTo(panel, QPoint(8 + 3, TransferMemberRows::rowHeight / 2));
        // Only rgb() is compared, so a difference in how the two colours are stored does not fail
        // the test.
        EXPECT_EQ(image.pixelColor(onButton).rgb(), transfer_colors::rowDisc(rows).rgb())
            << int(mode);
        EXPECT_EQ(image.pixelColor(onDisc).rgb(), transfer_colors::rowDisc(rows).rgb())
            << int(mode);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

TEST(TransferPicker, SearchesTheRosterAndWatchesPresencesOnlyWithRows) {
    TransferUiHarness h;
    h.pickRecipient();
    ASSERT_TRUE(waitForTransferRows(h));
    TransferRecipientList* list = transferPicker(h)->recipientList();
    EXPECT_EQ(transferIdsOf(list->rows()->members()), (QStringList{"u-1", "u-2", "u-3"}));
    EXPECT_TRUE(list->watchesPresences());
    EXPECT_EQ(transferPicker(h)->heldCallCard()->statusLine()->label()->fullText(),
              QStringLiteral("Original Caller: Held"));

    // A query that matches nobody replaces the rows with a label. With no rows there are no
    // presences to follow, so the watch must stop as well.
    QTest::keyClicks(list->searchField()->lineEdit(), "zzz");
    h.settle();
    EXPECT_EQ(h.container.read(transferSearchQueryProvider).state(), QStringLiteral("zzz"));
    auto* empty = qobject_cast<QLabel*>(list->box()->content());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("No data here"));
    EXPECT_FALSE(list->watchesPresences());

    // Cleared first, or the new keys would be added to the old query and give zzz0911.
    list->searchField()->lineEdit()->clear();
    QTest::keyClicks(list->searchField()->lineEdit(), "0911");
    h.settle();
    // The rows went away with the empty result, so they are fetched from the list again; a pointer
    // kept from before the search could be dead.
    ASSERT_NE(list->rows(), nullptr);
    EXPECT_EQ(transferIdsOf(list->rows()->members()), QStringList{"u-3"});
    EXPECT_TRUE(list->watchesPresences());
}

TEST(TransferPicker, FixedColumnFromSixHundredFortyPixelsScrollingBelow) {
    TransferUiHarness h;
    h.pickRecipient();
    ASSERT_TRUE(waitForTransferRows(h));
    TransferPickerView* view = transferPicker(h);
    TransferRecipientList* list = view->recipientList();
    // Typed before any resizing, so the text shows later whether the search field outlived the
    // change of layout.
    QTest::keyClicks(list->searchField()->lineEdit(), "Ky");
    h.settle();

    // 700 pixels is above the limit of 640, so the column is fixed and the dial pad shrinks to
    // fit, with its lower edge kept inside the view.
    h.view->setFixedSize(460, 700);
    h.settle();
    EXPECT_FALSE(view->isScrolling());
    EXPECT_LT(view->dialPad()->scale(), 1.0);
    const QRect padArea(view->dialPad()->mapTo(view, QPoint(0, 0)), view->dialPad()->size());
    EXPECT_LE(padArea.bottom(), view->height());

    // 560 pixels is below the limit: the view scrolls, so the pad has room to go back to full
    // size.
    h.view->setFixedSize(460, 560);
    h.settle();
    EXPECT_TRUE(view->isScrolling());
    EXPECT_DOUBLE_EQ(view->dialPad()->scale(), 1.0);
    // The same list, with its search, in both layouts.
    EXPECT_EQ(view->recipientList(), list);
    EXPECT_EQ(list->searchField()->text(), QStringLiteral("Ky"));
    // The pad's Transfer button does nothing.
    EXPECT_FALSE(view->dialPad()->callButton()->isEnabled());
}

TEST(TransferPicker, PaintsOnlyTheRowsOnScreen) {
    TransferUiHarness h;
    // The roster is swapped before the picker opens, so the first load already brings the 2000
    // members.
    h.roster->clear();
    for (int i = 0; i < 2000; ++i) {
        h.roster->append(
            transferMember(QStringLiteral("m-%1").arg(i), QStringLiteral("Member %1").arg(i)));
    }
    h.pickRecipient();
    ASSERT_TRUE(waitForTransferRows(h));
    TransferMemberRows* rows = transferPicker(h)->recipientList()->rows();
    // grab() forces a paint right away, so the count of painted rows is there to read.
    rows->viewport()->grab();
    EXPECT_GT(rows->paintedRows(), 0);
    EXPECT_LE(rows->paintedRows(), 109 / TransferMemberRows::rowHeight + 2);
    // Row 100 is far below the visible part, and a row out of view has no button to click.
    EXPECT_TRUE(rows->transferButtonRect(100).isEmpty());
}

TEST(TransferOptionsSheet, StartsOnAttendedAndItsCrossKeepsThePick) {
    TransferUiHarness h;
    h.pickRecipient();
    ASSERT_TRUE(waitForTransferRows(h));
    // Held by QPointer because the sheet may be deleted when it closes, and the test still asks
    // about it afterwards.
    QPointer<TransferOptionsSheet> sheet = openTransferSheet(h);
    ASSERT_TRUE(isTransferSheetOpen(sheet));
    EXPECT_EQ(sheet->targetName()->text(), QStringLiteral("Kyaw Kyaw"));
    // The stored number 0912345678 has no spaces; the sheet groups it by threes from the left,
    // which leaves the 8 alone.
    EXPECT_EQ(sheet->targetPhone()->text(), QStringLiteral("091 234 567 8"));
    EXPECT_TRUE(sheet->options()[0]->isSelected());
    EXPECT_EQ(sheet->options()[0]->mode(), CallTransferMode::attended);
    // Choosing one option must clear the other, so both are checked after the click.
    QTest::mouseClick(sheet->options()[1], Qt::LeftButton);
    EXPECT_TRUE(sheet->options()[1]->isSelected());
    EXPECT_FALSE(sheet->options()[0]->isSelected());

    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    h.settle();
    EXPECT_FALSE(isTransferSheetOpen(sheet));
    // The cross closes the sheet without touching the transfer: it is still there in pickTarget,
    // and no request went out.
    ASSERT_TRUE(h.transfer().has_value());
    EXPECT_EQ(h.transfer()->stage, TransferStage::pickTarget);
    EXPECT_EQ(h.transferRequests(), 0);

    // Opened again: attended once more.
    sheet = openTransferSheet(h);
    ASSERT_TRUE(isTransferSheetOpen(sheet));
    EXPECT_TRUE(sheet->options()[0]->isSelected());
    EXPECT_FALSE(sheet->options()[1]->isSelected());
}

TEST(TransferOptionsSheet, CancelEndsTheTransfer) {
    TransferUiHarness h;
    h.pickRecipient();
    ASSERT_TRUE(waitForTransferRows(h));
    QPointer<TransferOptionsSheet> sheet = openTransferSheet(h);
    ASSERT_TRUE(isTransferSheetOpen(sheet));
    // Unlike the cross, the secondary button gives up the whole transfer: the state is gone, so no
    // transfer screen is left either.
    QTest::mouseClick(sheet->actions()->secondaryButton(), Qt::LeftButton);
    h.settle();
    EXPECT_FALSE(isTransferSheetOpen(sheet));
    EXPECT_FALSE(h.transfer().has_value());
    EXPECT_EQ(h.view->screen(), CallTransferView::Screen::none);
}

TEST(TransferOptionsSheet, BlindClosesAtOnceAndShowsTheConfirmation) {
    TransferUiHarness h;
    h.pickRecipient();
    ASSERT_TRUE(waitForTransferRows(h));
    QPointer<TransferOptionsSheet> sheet = openTransferSheet(h);
    ASSERT_TRUE(isTransferSheetOpen(sheet));
    QTest::mouseClick(sheet->options()[1], Qt::LeftButton);
    QTest::mouseClick(sheet->actions()->primaryButton(), Qt::LeftButton);
    h.settle();
    EXPECT_FALSE(isTransferSheetOpen(sheet));
    // The blind path needs no server at this point: the state holds the target and waits in
    // confirmBlind, and the request count stays at zero until the user confirms.
    EXPECT_EQ(h.transfer()->stage, TransferStage::confirmBlind);
    EXPECT_EQ(h.transfer()->target, kTransferKyaw);
    EXPECT_EQ(h.transferRequests(), 0);
    ASSERT_NE(h.shown<TransferConsultView>(), nullptr);
    EXPECT_TRUE(h.shown<TransferConsultView>()->isBlind());
}

TEST(TransferOptionsSheet, AttendedShowsTheBusyButtonUntilTheAnswer) {
    // Runs the same steps with both answers, each with a fresh harness, so the second run inherits
    // no state from the first.
    for (const bool accepted : {true, false}) {
        TransferUiHarness h;
        h.pickRecipient();
        ASSERT_TRUE(waitForTransferRows(h));
        QPointer<FakeHttpResponder> pending;
        // Keeps the responder instead of answering, which freezes the request in flight so the
        // busy state can be looked at. It must be registered before the primary button is clicked.
        h.api.backend.onDeferred(
            "POST", "/calls/srv-3/transfer",
            [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
        QPointer<TransferOptionsSheet> sheet = openTransferSheet(h);
        ASSERT_TRUE(isTransferSheetOpen(sheet));
        QTest::mouseClick(sheet->actions()->primaryButton(), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
        h.settle();
        // While the request is open the primary button shows loading and the secondary one is
        // locked, so the transfer cannot be cancelled from the sheet halfway through.
        EXPECT_TRUE(sheet->actions()->primaryButton()->isLoading());
        EXPECT_FALSE(sheet->actions()->secondaryButton()->isEnabled());
        EXPECT_TRUE(isTransferSheetOpen(sheet));
        if (accepted) {
            pending->send(FakeHttpReply::json(
                200, QJsonObject{{"data", QJsonObject{{"transfer_id", "t-1"}}}}));
        } else {
            pending->send(FakeHttpReply::json(422, QJsonObject{{"message", "callee_busy"}}));
        }
        // Waits for the answer to reach the state, not just for it to be sent. A transfer that has
        // vanished ends the wait too, so the loop never reads through an empty optional.
        ASSERT_TRUE(spinUntil([&] { return !h.transfer() || !h.transfer()->isBusy; }));
        h.settle();
        if (accepted) {
            EXPECT_FALSE(isTransferSheetOpen(sheet));
            EXPECT_EQ(h.transfer()->stage, TransferStage::consulting);
            ASSERT_NE(h.shown<TransferConsultView>(), nullptr);
            EXPECT_FALSE(h.shown<TransferConsultView>()->isBlind());
        } else {
            // The failure stays in pickTarget: the sheet stays for another try.
            EXPECT_TRUE(isTransferSheetOpen(sheet));
            EXPECT_EQ(h.transfer()->stage, TransferStage::pickTarget);
            EXPECT_FALSE(sheet->actions()->primaryButton()->isLoading());
            EXPECT_TRUE(sheet->actions()->secondaryButton()->isEnabled());
        }
    }
}

TEST(TransferConsultView, BusyRequestLoadsThePrimaryAndLocksCancel) {
    TransferUiHarness h;
    h.pickRecipient();
    // The accepted reply has to be ready before chooseTransfer, because the attended mode sends
    // its request at once.
    h.transferAccepted();
    runTask(h.panel().chooseTransfer(CallTransferMode::attended, kTransferKyaw));
    h.settle();
    TransferConsultView* view = h.shown<TransferConsultView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title()->text(), QStringLiteral("Consultation"));
    EXPECT_EQ(view->cardText()->text(), QStringLiteral("Ringing…"));
    EXPECT_EQ(view->actions()->primaryButton()->text(),
              QStringLiteral("Complete Transfer / Merge"));
    QPointer<FakeHttpResponder> pending;
    h.api.backend.onDeferred(
        "POST", "/calls/transfers/t-1/complete",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    QTest::mouseClick(view->actions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    h.settle();
    // The same view object must survive going busy; it updates its buttons in place rather than
    // being built again.
    EXPECT_EQ(h.shown<TransferConsultView>(), view);
    EXPECT_TRUE(view->actions()->primaryButton()->isLoading());
    EXPECT_FALSE(view->actions()->secondaryButton()->isEnabled());
    pending->send(FakeHttpReply::json(200, QJsonObject{}));
    // Success is what moves the stage to merged, and the stage then brings up the merged view.
    ASSERT_TRUE(spinUntil([&] { return h.transfer()->stage == TransferStage::merged; }));
    h.settle();
    EXPECT_NE(h.shown<TransferMergedView>(), nullptr);
}

TEST(TransferScreens, ACallerWithoutANameIsShownByNumber) {
    TransferUiHarness h;
    const ActiveCall call = transferNumberOnlyCall();
    // A recipient with an empty name, to check that the number 0955 takes its place in the title
    // and in the note.
    const TransferTarget noName{QStringLiteral("u-9"), QString(), QStringLiteral("0955")};
    CallTransfer blind = CallTransfer::initial;
    blind.stage = TransferStage::confirmBlind;
    blind.mode = CallTransferMode::blind;
    blind.target = kTransferKyaw;
    // Built directly from fixed data instead of through the panel, so the texts can be checked
    // without a server or a flow leading here.
    auto* confirm = new TransferConsultView(h.container, call, blind, kTransferKyaw, h.host.get());
    EXPECT_EQ(confirm->title()->text(), QStringLiteral("Transfer call"));
    EXPECT_EQ(confirm->modePill()->label()->text(), QStringLiteral("Blind Transfer (Direct)"));
    EXPECT_EQ(confirm->cardText()->text(),
              QStringLiteral("You are about to blind transfer 0977123456 directly to Kyaw Kyaw. "
                             "They will connect instantly, and your call will end."));
    // The disc is given the number as its name, since the call has none to offer.
    EXPECT_EQ(confirm->route()->callerDisc()->settings().name, QStringLiteral("0977123456"));
    EXPECT_EQ(confirm->route()->recipientDisc()->settings().name, QStringLiteral("Kyaw Kyaw"));
    EXPECT_EQ(confirm->route()->gap(), 32);
    EXPECT_EQ(confirm->infoNote()->label()->text(),
              QStringLiteral("No consultation. Transfer Now ends your line immediately."));
    EXPECT_EQ(confirm->actions()->primaryButton()->text(), QStringLiteral("Transfer"));
    EXPECT_EQ(confirm->heldCallCard()->nameBlock()->nameLabel()->fullText(),
              QStringLiteral("0977123456"));
    // The number is the name here: not repeated.
    EXPECT_TRUE(confirm->heldCallCard()->nameBlock()->numberLabel()->isHidden());
    EXPECT_EQ(confirm->heldCallCard()->elapsedLabel()->text(), QStringLiteral("02:05"));
    EXPECT_EQ(confirm->heldCallCard()->statusLine()->trailing()->text(),
              QStringLiteral("Cannot hear this consultation."));

    CallTransfer attended = CallTransfer::initial;
    attended.stage = TransferStage::consulting;
    attended.target = noName;
    auto* consult = new TransferConsultView(h.container, call, attended, noName, h.host.get());
    // The number has moved up into the title, so the separate phone line is hidden rather than
    // showing 0955 twice.
    EXPECT_EQ(consult->cardTitle()->text(), QStringLiteral("0955"));
    EXPECT_TRUE(consult->cardPhone()->isHidden());
    EXPECT_EQ(consult->infoNote()->label()->text(),
              QStringLiteral("Complete Transfer / Merge becomes available when 0955 connects."));

    auto* merged = new TransferMergedView(h.container, call, kTransferKyaw, h.host.get());
    EXPECT_EQ(merged->callerRow()->nameLabel()->fullText(), QStringLiteral("0977123456"));
    EXPECT_EQ(merged->recipientRow()->nameLabel()->fullText(), QStringLiteral("Kyaw Kyaw"));
    EXPECT_EQ(merged->callerRow()->statusLine()->label()->fullText(), QStringLiteral("Connected"));
    EXPECT_EQ(merged->banner()->title()->text(),
              QStringLiteral("STATUS: CONNECTED / READY TO HANG UP"));
    EXPECT_EQ(merged->heldCallCard()->statusLine()->label()->fullText(),
              QStringLiteral("Merged / Connected"));
    EXPECT_EQ(merged->heldCallCard()->statusLine()->dotColor(), transfer_colors::green());

    for (const CallTransferMode mode : {CallTransferMode::blind, CallTransferMode::attended}) {
        // The caller has an empty name and a number, so the number must stand in for it below. 65
        // 000 ms is 1 minute and 5 seconds, shown as 01:05.
        const FinishedTransfer finished{mode, QString(), QStringLiteral("0977123456"),
                                        kTransferKyaw, std::chrono::milliseconds(65'000)};
        auto* view = new FinishedTransferView(h.container, finished, h.host.get());
        EXPECT_EQ(view->banner()->title()->text(), mode == CallTransferMode::blind
                                                       ? QStringLiteral("DIRECT TRANSFER STARTED")
                                                       : QStringLiteral("TRANSFER COMPLETED"));
        EXPECT_EQ(view->banner()->text()->text(),
                  QStringLiteral("0977123456 transferred to Kyaw Kyaw. Your call has ended on "
                                 "myVelmora's line."));
        EXPECT_EQ(view->statusLine()->label()->fullText(), QStringLiteral("My line: Disconnected"));
        EXPECT_EQ(view->statusLine()->trailing()->text(),
                  QStringLiteral("Completed call duration 01:05"));
        EXPECT_EQ(view->route()->callerDisc()->settings().name, QStringLiteral("0977123456"));
        EXPECT_EQ(view->route()->gap(), 16);
        EXPECT_FALSE(view->dialPad()->scrolls());
    }
}

TEST(TransferScreens, TextsFillEachSlotOnce) {
    // The value put in for the caller looks like the next slot. Replacing one slot after the other
    // over the whole text would give "Aye to Aye"; filling in one pass leaves inserted text alone.
    EXPECT_EQ(fillTransferText(QStringLiteral("{caller} to {recipient}"),
                               {{QStringLiteral("{caller}"), QStringLiteral("{recipient}")},
                                {QStringLiteral("{recipient}"), QStringLiteral("Aye")}}),
              QStringLiteral("{recipient} to Aye"));
}

TEST(TransferMergedView, StoresEveryKeystrokeAndARebuiltViewStartsEmpty) {
    TransferUiHarness h;
    h.pickRecipient();
    h.transferAccepted();
    runTask(h.panel().chooseTransfer(CallTransferMode::attended, kTransferKyaw));
    // Registered before completeTransfer(), which posts to this path and reaches the merged stage
    // only once the reply is in.
    h.api.backend.onJson("POST", "/calls/transfers/t-1/complete", 200, QJsonObject{});
    runTask(h.panel().completeTransfer());
    h.settle();
    TransferMergedView* merged = h.shown<TransferMergedView>();
    ASSERT_NE(merged, nullptr);
    QPlainTextEdit* editor = merged->noteField()->plainTextEdit();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A);
    // Checked after each key, without settling, because the note must be in the state at once and
    // not when the field loses focus.
    EXPECT_EQ(h.transfer()->note, QStringLiteral("a"));
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(h.transfer()->note, QStringLiteral("ab"));

    // The clock moves the held call's time in place: nothing is built anew, the note stays.
    const qsizetype widgets = merged->findChildren<QWidget*>().size();
    // Three seconds on the fake clock move the held call's time to 00:03, with no real waiting.
    h.api.time.advance(3'000);
    h.settle();
    EXPECT_EQ(h.shown<TransferMergedView>(), merged);
    EXPECT_EQ(merged->heldCallCard()->elapsedLabel()->text(), QStringLiteral("00:03"));
    EXPECT_EQ(merged->findChildren<QWidget*>().size(), widgets);
    EXPECT_EQ(merged->noteField()->text(), QStringLiteral("ab"));

    // A second view on the same container finds the merged stage already set and shows it right
    // away. Its note field starts empty, while the note in the state must stay as it was: building
    // a view must not write the empty text back.
    auto* rebuilt = new CallTransferView(h.container, h.host.get());
    auto* again = qobject_cast<TransferMergedView*>(rebuilt->current());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->noteField()->text().isEmpty());
    EXPECT_EQ(h.transfer()->note, QStringLiteral("ab"));

    // Hanging up from the merged view ends only the user's own line.
    h.phone->take();
    QTest::mouseClick(merged->endButton(), Qt::LeftButton);
    h.settle();
    EXPECT_FALSE(h.phone->take().isEmpty());
    // The other two stay connected: leaving must send no cancel for the transfer.
    EXPECT_EQ(h.api.backend.requestsTo("/calls/transfers/t-1/cancel", "POST").size(), 0);
}

/*
 * Checks the phone panel, its header and the phone page as a call moves through them. Each test
 * sets up a phone harness, places widgets on its home page, and drives the call through the
 * notifiers, scripted phone events or real clicks. It then reads the header, the panel's body, the
 * mounted panel count and the recorded toasts. Panels count themselves and clear errors on a later
 * event loop turn, so checks come after a settle, except where a test looks at the moment before
 * it.
 */
#include "click_where_it_lands.h"
#include "phone_ui_harness.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "features/call/domain/entities/call_record_action.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/call_pad_button.h"
#include "features/call/presentation/widgets/call_transfer_view.h"
#include "features/call/presentation/widgets/call_window.h"
#include "features/call/presentation/widgets/call_window_host.h"
#include "features/call/presentation/widgets/dial_pad.h"
#include "features/call/presentation/widgets/finished_transfer_view.h"
#include "features/call/presentation/widgets/phone_call_page.h"
#include "features/call/presentation/widgets/phone_panel.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/call_texts.h"
#include "l10n/texts/shell_texts.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Expected texts are taken from the English localizations instead of being spelled out, so a
// reworded string does not break these tests.
const AppLocalizationsEn kEn;

// Has the same id, name and number as the one member in the harness's roster.
const TransferTarget kKyaw{QStringLiteral("u-1"), QStringLiteral("Kyaw Kyaw"),
                           QStringLiteral("0912345678")};

// Gives the text a user sees for a backend error key, which is what the toasts are compared with.
QString resolved(const QString& key) {
    return AppLocalizationsExt::resolve_api_error(kEn, key);
}

} // namespace

TEST(PhonePanel, CountsItselfOneTurnAfterItComesAndAfterItGoes) {
    PhoneUiHarness h;
    // Built without a parent and not yet placed, so the count can be read before either panel has
    // had an event loop turn.
    QPointer<PhonePanel> first = new PhonePanel(h.container, true);
    QPointer<PhonePanel> second = new PhonePanel(h.container, false);
    EXPECT_EQ(h.mounted(), 0) << "never while being built";
    // `place()` settles, and that is the turn in which the panel adds itself to the count.
    h.place(first.data());
    h.place(second.data());
    EXPECT_EQ(h.mounted(), 2);

    // The count is read right after the delete, before any events run: it still says 2 and drops
    // to 1 only after the settle.
    delete first;
    EXPECT_EQ(h.mounted(), 2) << "never while being taken down";
    h.settle();
    EXPECT_EQ(h.mounted(), 1);

    // Gone before its first turn: it never counted, so it takes nothing off.
    delete new PhonePanel(h.container, true);
    h.settle();
    EXPECT_EQ(h.mounted(), 1);

    delete second;
    h.settle();
    EXPECT_EQ(h.mounted(), 0);
}

TEST(PhonePanel, ShowsThePanelErrorOnceAndAgainWhenItComesBack) {
    PhoneUiHarness h;
    // Keyed to "srv-3", the PBX id that `connectIncoming()` gives its call; the record request
    // goes to that call's path.
    h.api.backend.onJson("POST", "/calls/srv-3/record/start", 422,
                         QJsonObject{{"message", "call_record_not_enabled"}});
    // Two panels, as with the panel page over the desktop page: still one toast per error.
    h.place(new PhonePanel(h.container, true));
    h.place(new PhonePanel(h.container, false));
    h.connectIncoming();
    // Waits for the request to finish, so the refusal is already in the panel state when the
    // settle lets both panels react to it.
    runTask(h.panel().record(CallRecordAction::start));
    h.settle();
    EXPECT_EQ(h.toasts.texts(ToastKind::error), QStringList{resolved("call_record_not_enabled")});
    EXPECT_EQ(h.view().error, std::nullopt) << "cleared once shown";

    // Moves just past the time in which an equal toast is swallowed. The constant is in
    // microseconds and the clock in milliseconds; the division drops any remainder and the added 1
    // makes up for it. A window of 1500, for example, would give 1 + 1 = 2 ms.
    h.api.time.advance(AppToast::kDedupWindowUs / 1000 + 1);
    runTask(h.panel().record(CallRecordAction::start));
    h.settle();
    EXPECT_EQ(h.toasts.texts(ToastKind::error).size(), 2);
}

// A dial the backend refuses becomes the phone's error: one toast, from the host while no
// panel is mounted, else from the panel.
TEST(PhonePanel, ThePhonesErrorIsToastedOnceByTheHostOrByAMountedPanel) {
    // Both cases expect the same single toast. Without a panel the window host has to show it;
    // with one the host must stay quiet, or the count would be two.
    for (const bool withPanel : {false, true}) {
        PhoneUiHarness h;
        // This `host` is the call window host placed on the home page, not the harness's top-level
        // window of the same name.
        auto* host = h.place(new CallWindowHost(h.container, new QWidget));
        QPointer<PhonePanel> panel;
        if (withPanel) {
            panel = h.place(new PhonePanel(h.container, true));
        }
        h.registered();
        // Scripted before the dial. The refusal has to come through as the phone's own error,
        // which is read from `state()` and not from the panel's `view()`.
        h.api.backend.onJson("POST", "/calls/originate", 409,
                             QJsonObject{{"message", "callee_busy"}});
        h.dial();
        h.settle();
        EXPECT_EQ(h.toasts.texts(ToastKind::error), QStringList{resolved("callee_busy")})
            << withPanel;
        EXPECT_EQ(h.state().error, std::nullopt) << withPanel;

        // The same key again, later, is a new error.
        h.api.time.advance(AppToast::kDedupWindowUs / 1000 + 1);
        h.dial();
        h.settle();
        EXPECT_EQ(h.toasts.texts(ToastKind::error).size(), 2) << withPanel;
        // Removed while the container it was built with is still alive.
        delete host;
    }
}

// The header through the situations of a call, and which body the panel shows.
TEST(PhonePanelHeader, FollowsTheCallAndItsTransfer) {
    using Disc = PhonePanelHeader::Disc;
    using Body = PhonePanel::Body;
    // One expected situation. `header` says whether the panel shows a header of its own; disc,
    // title, minimize, chip and muted describe what a header reads at that moment, even when the
    // panel hides its own. An empty chip means there must be no chip, and `muted` is then not
    // looked at.
    struct Seen {
        const char* what;
        bool header;
        Disc disc;
        QString title;
        bool minimize;
        QString chip;
        bool muted;
        Body body;
    };
    const AppLocalizations& t = kEn;
    const auto expectHeader = [&](PhonePanelHeader* header, const Seen& s) {
        EXPECT_EQ(header->disc(), s.disc) << s.what;
        EXPECT_EQ(header->title()->text(), s.title) << s.what;
        EXPECT_EQ(header->minimizeButton() != nullptr, s.minimize) << s.what;
        if (s.chip.isEmpty()) {
            EXPECT_EQ(header->statusChip(), nullptr) << s.what;
        } else {
            // Fatal, because the next two lines use the chip. It leaves only this lambda, so the
            // remaining steps still run.
            ASSERT_NE(header->statusChip(), nullptr) << s.what;
            EXPECT_EQ(header->statusChip()->label(), s.chip) << s.what;
            EXPECT_EQ(header->statusChip()->isMuted(), s.muted) << s.what;
        }
    };
    const auto step = [&](PhoneUiHarness& h, PhonePanel* panel, PhonePanelHeader* standalone,
                          const Seen& s) {
        // Settles first so that the change made just before the step has reached the widgets. The
        // panel's own header is checked when there is one, otherwise the standalone header, which
        // follows the same call.
        h.settle();
        EXPECT_EQ(panel->header() != nullptr, s.header) << s.what;
        EXPECT_EQ(panel->body(), s.body) << s.what;
        expectHeader(panel->header() ? panel->header() : standalone, s);
    };

    {
        // A blind transfer from start to end on one harness; each step starts from the state the
        // one before it left, so their order matters.
        PhoneUiHarness h;
        h.api.backend.onJson("POST", "/calls/srv-3/transfer", 200,
                             QJsonObject{{"data", QJsonObject{{"transfer_id", "t-1"}}}});
        auto* panel = h.place(new PhonePanel(h.container, true));
        auto* standalone = h.place(new PhonePanelHeader(h.container, false));
        step(h, panel, standalone,
             {"idle", true, Disc::none, t.callTexts().call_dial_pad(), false, QString(), false,
              Body::dialPad});
        h.ringIn();
        step(h, panel, standalone,
             {"ringing in", true, Disc::incoming, t.incoming_call(), true,
              t.callTexts().call_chip_hd_audio(), false, Body::activeCall});
        runTask(h.notifier().answer());
        // Answering alone does not connect the call. The phone's event for "s1" does, and the chip
        // then changes from HD audio to connected.
        h.phone->emitEvent(SipCallConnected{"s1"});
        step(h, panel, standalone,
             {"connected", true, Disc::incoming, t.incoming_call(), true,
              t.callTexts().call_chip_connected(), false, Body::activeCall});
        // While a target is being picked the panel drops its header, so this step reads the
        // standalone one.
        h.panel().startTransfer();
        step(h, panel, standalone,
             {"picking", false, Disc::transfer, t.callTexts().transfer_call_title(), false,
              t.callTexts().call_chip_connected(), false, Body::transfer});
        // A blind choice only leads to a confirmation, and the call's chip still says connected.
        // Confirming is what ends it, with the chip muted and the finished body shown.
        runTask(h.panel().chooseTransfer(CallTransferMode::blind, kKyaw));
        step(h, panel, standalone,
             {"confirming blind", true, Disc::transfer, t.callTexts().transfer_call_title(), false,
              t.callTexts().call_chip_connected(), false, Body::transfer});
        runTask(h.panel().confirmBlindTransfer());
        step(h, panel, standalone,
             {"finished", true, Disc::transfer, t.callTexts().transfer_call_title(), false,
              t.callTexts().call_chip_disconnected(), true, Body::finished});
    }
    {
        // A new harness, so nothing of the finished transfer carries over.
        PhoneUiHarness h;
        h.api.backend.onJson("POST", "/calls/srv-3/transfer", 200,
                             QJsonObject{{"data", QJsonObject{{"transfer_id", "t-1"}}}});
        auto* panel = h.place(new PhonePanel(h.container, true));
        auto* standalone = h.place(new PhonePanelHeader(h.container, false));
        h.connectIncoming();
        h.panel().startTransfer();
        // Attended has no confirming step: choosing the target goes straight to consulting, and
        // the chip shows the ringing status instead of the connected one.
        runTask(h.panel().chooseTransfer(CallTransferMode::attended, kKyaw));
        step(h, panel, standalone,
             {"consulting", true, Disc::transfer, t.callTexts().transfer_call_title(), false,
              t.callTexts().call_status_ringing(), false, Body::transfer});
    }
    {
        PhoneUiHarness h;
        // Built with false, the panel has no header while idle, yet it gets one as soon as there
        // is a call to show.
        auto* panel = h.place(new PhonePanel(h.container, false));
        auto* standalone = h.place(new PhonePanelHeader(h.container, false));
        step(h, panel, standalone,
             {"idle without the header", false, Disc::none, t.callTexts().call_dial_pad(), false,
              QString(), false, Body::dialPad});
        h.registered();
        h.originateReplies({{"call_id", "srv-1"}});
        h.dial();
        // Fatal, because the steps below describe an outgoing call and would mean nothing if the
        // dial had not produced one.
        ASSERT_TRUE(h.view().call.has_value());
        step(h, panel, standalone,
             {"outgoing", true, Disc::outgoing, t.callTexts().call_outgoing_call(), true,
              t.callTexts().call_chip_hd_audio(), false, Body::activeCall});
        // Minimized into the window, the panel shows the dial pad without its header; a
        // header built for a minimized call reads as the idle dial pad.
        h.container.read(callWindowProvider).minimize();
        auto* minimizedHeader = h.place(new PhonePanelHeader(h.container, true));
        step(h, panel, minimizedHeader,
             {"minimized", false, Disc::none, t.callTexts().call_dial_pad(), false, QString(),
              false, Body::dialPad});
    }
}

// The number typed on the panel's pad is called, and the call screen names the peer by it: no
// name, so the title is the number in groups of three and no second line.
TEST(PhonePanel, ATypedNumberIsCalledAndTheCallScreenShowsIt) {
    PhoneUiHarness h;
    // The phone has to be started before the line is reported as registered.
    ASSERT_TRUE(spinUntil([&] { return h.phone->operations.contains("start me"); }));
    h.registered();
    auto* panel = h.place(new PhonePanel(h.container, true));
    auto* pad = qobject_cast<DialPad*>(panel->bodyWidget());
    ASSERT_NE(pad, nullptr);
    // Clicks real keys one at a time, so the number goes through the pad as it would for a user.
    for (const QChar key : QStringLiteral("10300")) {
        clickWhereItLands(pad->key(QString(key)));
    }
    EXPECT_EQ(pad->numberField()->numberLabel()->text(), "10300") << "the pad shows it as typed";
    clickWhereItLands(pad->callButton());
    h.settle();
    // The typed digits become a SIP address on the PBX's host, and the pad's call button places an
    // audio call.
    EXPECT_EQ(h.phone->take(), QStringList{"call sip:10300@pbx.test video=0"});
    ASSERT_EQ(panel->body(), PhonePanel::Body::activeCall);
    auto* view = qobject_cast<ActiveCallView*>(panel->bodyWidget());
    ASSERT_NE(view, nullptr);
    CallCallerLayout* caller = view->callerLayout();
    ASSERT_NE(caller, nullptr);
    // Groups are cut from the left: the five digits of 10300 give "103" and a remainder of "00".
    EXPECT_EQ(caller->title()->text(), "103 00");
    EXPECT_FALSE(caller->number()->isVisible());
    EXPECT_EQ(caller->status()->text(), kEn.callTexts().call_status_calling_to());
    EXPECT_EQ(panel->header()->title()->text(), kEn.callTexts().call_outgoing_call());

    h.phone->emitEvent(SipOutgoingCall{"s1"});
    h.phone->emitEvent(SipCallConnected{"s1"});
    h.settle();
    // The caller layout fetched before the call connected is read again, so connecting must update
    // it in place. The title stays, and the status becomes a timer at zero because virtual time
    // has not moved.
    EXPECT_EQ(caller->title()->text(), "103 00");
    EXPECT_EQ(caller->status()->text(), "00:00");
    h.endFromPeer();
    ASSERT_EQ(panel->body(), PhonePanel::Body::dialPad);
    // Fetched again, because the call screen took the first pad's place as the panel's body. The
    // pad comes back empty, with its hint visible and the call button disabled, so the old number
    // cannot be called again by accident.
    auto* idle = qobject_cast<DialPad*>(panel->bodyWidget());
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->numberField()->hintLabel()->isVisible());
    EXPECT_FALSE(idle->callButton()->isEnabled());
}

TEST(PhoneCallPage, DesktopShowsHistoryBesideThePanelNarrowShowsTheDialPadAction) {
    PhoneUiHarness h;
    auto* page = h.place(new PhoneCallPage(h.container));
    ASSERT_TRUE(page->isDesktopForm());
    ASSERT_NE(page->panel(), nullptr);
    EXPECT_EQ(page->historyColumn()->width(), PhoneCallPage::historyWidth);
    ASSERT_NE(page->panel()->header(), nullptr) << "the desktop panel always shows its header";
    EXPECT_EQ(page->appBar(), nullptr);
    EXPECT_EQ(h.mounted(), 1);

    // 600 wide is below the desktop form. The page drops its panel and the mounted count falls to
    // 0, which also shows that the panel is destroyed and not merely hidden.
    h.resize({600, 900});
    ASSERT_FALSE(page->isDesktopForm());
    EXPECT_EQ(page->panel(), nullptr);
    ASSERT_NE(page->appBar(), nullptr);
    EXPECT_EQ(page->appBar()->title(), kEn.shellTexts().tab_phone_call());
    EXPECT_EQ(h.mounted(), 0);

    // Found by object name, since it sits inside the app bar, which exists only in the narrow
    // form.
    auto* action = page->appBar()->findChild<InkIconButton*>("phoneDialPadAction");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->toolTip(), kEn.callTexts().call_dial_pad());
    QTest::mouseClick(action, Qt::LeftButton);
    h.settle();
    // The home page and the pushed panel page; the panel on the latter is the one counted below.
    ASSERT_EQ(h.navigator->depth(), 2);
    auto* panelPage = h.navigator->findChild<PhonePanelPage*>();
    ASSERT_NE(panelPage, nullptr);
    EXPECT_EQ(panelPage->appBar()->title(), kEn.callTexts().call_dial_pad());
    EXPECT_EQ(panelPage->panel()->header(), nullptr) << "idle: the pad alone";
    EXPECT_EQ(h.mounted(), 1);

    // A call arriving while the panel page is open changes it in place: the title goes from dial
    // pad to phone call and the panel gains its header.
    h.connectIncoming();
    EXPECT_EQ(panelPage->appBar()->title(), kEn.shellTexts().tab_phone_call());
    EXPECT_NE(panelPage->panel()->header(), nullptr);
}

TEST(PhoneCallPage, MyanmarTitles) {
    PhoneUiHarness h;
    // The language is set before the page is built, and the narrow size is needed because the app
    // bar whose title is checked is absent in the desktop form.
    h.useMyanmar();
    h.resize({600, 900});
    auto* page = h.place(new PhoneCallPage(h.container));
    const AppLocalizationsMy my;
    EXPECT_EQ(page->appBar()->title(), my.shellTexts().tab_phone_call());
    auto* action = page->appBar()->findChild<InkIconButton*>("phoneDialPadAction");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->toolTip(), my.callTexts().call_dial_pad());
}

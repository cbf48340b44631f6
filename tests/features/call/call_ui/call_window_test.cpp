/*
 * Tests the floating call window: when it exists, where it stands, and what its cards, menu and
 * control bar do to the call. The host creates the window while a call has no panel on screen and
 * removes it when a panel takes over, the user closes it or the call ends. Clicks and drags change
 * the stored window state or send operations to the scripted phone, and the phone's events then
 * change what is drawn. That makes settle() necessary between most actions and their checks, and a
 * pointer to the window is good only until the next such change.
 */
#include "phone_ui_harness.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/widgets/call_window.h"
#include "features/call/presentation/widgets/call_window_host.h"
#include "features/call/presentation/widgets/phone_call_page.h"
#include "features/call/presentation/widgets/phone_panel.h"
#include "features/call/presentation/widgets/popup_close_on_dispose.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "framework/navigation/overlay.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The shell's host around an empty page, in the harness's window.
struct WindowHarness : PhoneUiHarness {
    // place() gives the host widget to the harness's window as its parent, so host_ is a plain
    // pointer that owns nothing.
    WindowHarness() { host_ = place(new CallWindowHost(container, new QWidget)); }
    // Null whenever no window is shown. It is asked for again after each step because the window
    // is removed and created anew as panels come and go.
    CallWindow* entry() { return host_->entry(); }
    // The window's top-left in the area, where the window stands.
    QPoint drawn() { return entry()->pos() - entry()->area().topLeft(); }
    CallWindowHost* host_;
};

// One pan gesture over the card, by real mouse events.
void pan(QWidget* card, QPoint from, QPoint by) {
    // The global start is fixed before anything moves, so the global positions describe one
    // straight gesture even if the card shifts under the pointer in between.
    const QPoint start = card->mapToGlobal(from);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &press);
    // A move event names no button of its own and reports the held one in the buttons argument;
    // without it the move would look like hovering. The whole distance is covered in a single
    // move.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), QPointF(start + by), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(from + by), QPointF(start + by),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &release);
}

// The base that the menu cases alter: connected and known to the server, so every row is enabled
// until a case takes something away.
ActiveCall connectedCall() {
    ActiveCall call;
    call.direction = CallDirection::incoming;
    call.phase = ActiveCallPhase::connected;
    call.hasServerCall = true;
    return call;
}

} // namespace

TEST(ClampInto, KeepsTheCardInsideTheArea) {
    struct Case {
        const char* what;
        QPoint offset;
        QSize area;
        QPoint expected;
    } const cases[] = {
        {"inside", {100, 50}, {968, 668}, {100, 50}},
        {"past the left and top", {-40, -9}, {968, 668}, {0, 0}},
        {"past the right", {900, 10}, {968, 668}, {688, 10}},
        {"past the bottom", {10, 900}, {968, 668}, {10, 468}},
        {"an area narrower than the card", {50, 10}, {250, 668}, {0, 10}},
        {"an area lower than the card", {50, 10}, {968, 150}, {50, 0}},
    };
    for (const Case& c : cases) {
        // The largest offset is the area minus the card: 968 - 280 = 688 across and 668 - 200 =
        // 468 down. If the area is smaller than the card, as with 250 - 280 = -30, the result is
        // 0, so the top-left corner of the card stays in view.
        EXPECT_EQ(clampInto(c.offset, c.area, QSize(280, 200)), c.expected) << c.what;
    }
}

TEST(CallWindow, ShowsOnlyWhileACallHasNoPanelAndFollowsMinimize) {
    WindowHarness h;
    EXPECT_EQ(h.entry(), nullptr);
    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr) << "a call with no panel on screen";
    // Being in the overlay and not in a page is what keeps the window on top when another route is
    // pushed.
    Overlay* overlay = Overlay::of(h.home);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->contains(h.entry())) << "in the navigator's overlay, above every route";
    EXPECT_EQ(h.entry()->size(), h.entry()->compactCard()->size())
        << "the entry is exactly the card: the rest of the window stays usable";

    // Placing the panel is enough to remove the window; the check that follows does not settle
    // first.
    auto* panel = h.place(new PhonePanel(h.container, true));
    EXPECT_EQ(h.entry(), nullptr);
    QTest::mouseClick(panel->header()->minimizeButton(), Qt::LeftButton);
    h.settle();
    EXPECT_TRUE(h.window().minimized);
    ASSERT_NE(h.entry(), nullptr) << "minimized: shown beside the panel";

    // At desktop size Expand asks for the phone section; the mounted panel takes the call back.
    const int requests = h.container.read(phoneSectionRequestsProvider).state();
    QTest::mouseClick(h.entry()->compactCard()->frame()->expandButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.container.read(phoneSectionRequestsProvider).state(), requests + 1);
    EXPECT_FALSE(h.window().minimized);
    EXPECT_EQ(h.entry(), nullptr);
    EXPECT_EQ(h.navigator->depth(), 1) << "no panel page at desktop size";

    // This time the call ends while the panel holds it, and the window must not come back for a
    // call that is over.
    h.endFromPeer();
    EXPECT_EQ(h.entry(), nullptr);
}

TEST(CallWindow, NarrowMinimizeLeavesThePanelPageAndExpandReturnsOnlyWithoutAPanel) {
    WindowHarness h;
    // Made narrow before the call arrives, so that Expand takes the page route and not the request
    // for the phone section.
    h.resize({600, 900});
    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr);

    QTest::mouseClick(h.entry()->compactCard()->frame()->expandButton(), Qt::LeftButton);
    h.settle();
    // Depth counts the routes: 1 is the home page alone, 2 is the panel page on top of it. The
    // page mounts a panel of its own, which is why the window disappears.
    ASSERT_EQ(h.navigator->depth(), 2) << "no panel was mounted: the panel page opens";
    EXPECT_EQ(h.entry(), nullptr);
    auto* page = h.navigator->findChild<PhonePanelPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->panel()->header(), nullptr);

    QTest::mouseClick(page->panel()->header()->minimizeButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.navigator->depth(), 1) << "Minimize closes the panel page";
    ASSERT_NE(h.entry(), nullptr);

    // With a panel mounted elsewhere, Expand only gives the call back to it.
    auto* panel = h.place(new PhonePanel(h.container, false));
    // The mounted panel has already taken the call, so the window has to be brought back by
    // minimizing before Expand can be tried again.
    h.container.read(callWindowProvider).minimize();
    h.settle();
    ASSERT_NE(h.entry(), nullptr);
    QTest::mouseClick(h.entry()->compactCard()->frame()->expandButton(), Qt::LeftButton);
    h.settle();
    // A depth still at 1 shows that no second panel was opened on top of the one already mounted.
    EXPECT_EQ(h.navigator->depth(), 1);
    EXPECT_EQ(h.entry(), nullptr);
    EXPECT_NE(panel->header(), nullptr);
}

TEST(CallWindow, TheRingCardIsCentredAndStaysThenTheCompactCardStartsTopLeft) {
    WindowHarness h;
    h.ringIn("Aye");
    ASSERT_NE(h.entry(), nullptr);
    RingCard* ring = h.entry()->ringCard();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(h.entry()->compactCard(), nullptr);
    const QRect area = h.entry()->area();
    // The centre of a rectangle is rounded to whole pixels, so a difference of one pixel is
    // allowed.
    EXPECT_LE((h.entry()->geometry().center() - area.center()).manhattanLength(), 1);
    EXPECT_EQ(h.entry()->width(), RingCard::cardWidth);

    // Both ways of moving are tried, the direct call and a real mouse gesture, since either could
    // shift the card by itself.
    h.entry()->drag({100, 100});
    pan(ring, {20, 20}, {100, 100});
    h.settle();
    // The stored offset matters as well as the visible position: if the ring card changed it, the
    // compact card would start away from the top-left corner after answering.
    EXPECT_EQ(h.window().offset, QPoint(0, 0)) << "the ring card is not draggable";
    EXPECT_LE((h.entry()->geometry().center() - area.center()).manhattanLength(), 1);

    QTest::mouseClick(ring->answerButton(), Qt::LeftButton);
    // The click only answers; the compact card replaces the ring card once the phone reports the
    // call as connected.
    h.phone->emitEvent(SipCallConnected{"s1"});
    h.settle();
    ASSERT_NE(h.entry()->compactCard(), nullptr);
    EXPECT_EQ(h.drawn(), QPoint(0, 0));
    EXPECT_EQ(h.entry()->width(), CompactCard::cardWidth);
    EXPECT_EQ(h.entry()->compactCard()->findChild<QLabel*>("callerStatus")->text(), "00:00");
}

TEST(CallWindow, DragsWithinTheAreaAndKeepsTheStoredOffsetOnAResize) {
    WindowHarness h;
    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr);
    const QSize area = h.entry()->area().size();
    const QSize card = h.entry()->size();

    // A real pan over the card (starting on the caller's name) moves it.
    pan(h.entry()->compactCard()->findChild<QLabel*>("callerTitle"), {10, 5}, {120, 60});
    h.settle();
    EXPECT_EQ(h.window().offset, QPoint(120, 60));
    EXPECT_EQ(h.drawn(), QPoint(120, 60));

    // The steps build on each other, starting from the (120, 60) left by the pan. Moving by -500
    // across stops at 0 and keeps 60 down, the next step brings that to 0 too, and the last two
    // run to the right and then the bottom edge.
    struct Step {
        const char* what;
        QPoint delta;
        QPoint expected;
    } const steps[] = {
        {"past the left edge", {-500, 0}, {0, 60}},
        {"past the top edge", {0, -500}, {0, 0}},
        {"past the right edge", {5000, 0}, {area.width() - card.width(), 0}},
        {"past the bottom edge",
         {0, 5000},
         {area.width() - card.width(), area.height() - card.height()}},
    };
    for (const Step& s : steps) {
        h.entry()->drag(s.delta);
        h.settle();
        // A drag stores the position already clamped. Dragging far past an edge leaves no hidden
        // surplus, so moving back responds at once.
        EXPECT_EQ(h.window().offset, s.expected) << s.what;
        EXPECT_EQ(h.drawn(), s.expected) << s.what;
    }

    // A smaller window clamps where the card is drawn, not the stored offset.
    const QPoint stored = h.window().offset;
    h.resize({600, 700});
    const QSize small = h.entry()->area().size();
    EXPECT_EQ(h.window().offset, stored);
    EXPECT_EQ(h.drawn(), clampInto(stored, small, card));
    // The next drag starts from where the card is drawn.
    h.entry()->drag({-10, -10});
    h.settle();
    // The drag adds to the clamped position, not to the stored one. Starting from the stored
    // corner, a move of -10 would still lie outside the area and the card would not seem to move.
    EXPECT_EQ(h.window().offset, clampInto(stored, small, card) - QPoint(10, 10));

    // An area narrower than the card keeps it at 0 across.
    h.resize({250, 700});
    h.entry()->drag({50, 0});
    h.settle();
    EXPECT_EQ(h.drawn().x(), 0);
    // The drag by 50 has no room to go, so 0 is stored as well as drawn.
    EXPECT_EQ(h.window().offset.x(), 0);
}

TEST(CallWindow, ADragBeforeTheCardHasASizeIsIgnored) {
    PhoneUiHarness h;
    h.connectIncoming();
    // Built by hand and never placed in a host, so it has not been laid out in any area. Clamping
    // against missing sizes would have no meaning, so the drag must leave the stored offset alone.
    CallWindow loose(h.container);
    loose.drag({40, 40});
    EXPECT_EQ(h.window().offset, QPoint(0, 0));
}

TEST(CallWindow, CloseHidesItForTheRestOfTheCallAndTheNextCallStartsVisibleTopLeft) {
    WindowHarness h;
    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr);
    // Moves the card away from the corner first; otherwise the check that the next call starts at
    // the top-left could not fail.
    h.entry()->drag({200, 100});
    h.settle();
    QTest::mouseClick(h.entry()->compactCard()->frame()->closeButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.entry(), nullptr);
    EXPECT_TRUE(h.window().hidden);
    // Five seconds of the call clock change the call state repeatedly, and none of those updates
    // may bring the closed window back.
    h.api.time.advance(5000);
    h.settle();
    EXPECT_EQ(h.entry(), nullptr) << "still hidden while the call lasts";

    h.endFromPeer();
    // Hiding and position belong to one call, so a new call starts with both reset.
    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr);
    EXPECT_EQ(h.window().offset, QPoint(0, 0));
    EXPECT_EQ(h.drawn(), QPoint(0, 0));
}

TEST(MoreMenu, RowsFollowTheRecordingAndThePhase) {
    using A = MoreAction;
    struct Case {
        const char* what;
        std::function<void(ActiveCall&)> change;
        QList<std::pair<A, bool>> rows;
    };
    // A row marked false is still listed but cannot be chosen, so the menu keeps its shape while a
    // call is being set up. Starting a recording needs a connected audio call the server knows; a
    // running one replaces the single record row with two. The busy flag disables just those two
    // and leaves transfer, note and hold as they were.
    const Case cases[] = {
        {"connected audio call",
         [](ActiveCall&) {},
         {{A::record, true}, {A::transfer, true}, {A::note, true}, {A::hold, true}}},
        {"video call: no recording start",
         [](ActiveCall& c) { c.isVideo = true; },
         {{A::record, false}, {A::transfer, true}, {A::note, true}, {A::hold, true}}},
        {"not known to the server",
         [](ActiveCall& c) { c.hasServerCall = false; },
         {{A::record, false}, {A::transfer, false}, {A::note, true}, {A::hold, true}}},
        {"still calling",
         [](ActiveCall& c) { c.phase = ActiveCallPhase::calling; },
         {{A::record, false}, {A::transfer, false}, {A::note, true}, {A::hold, false}}},
        {"recording",
         [](ActiveCall& c) { c.recording = CallRecording::recording; },
         {{A::pauseRecording, true},
          {A::stopRecording, true},
          {A::transfer, true},
          {A::note, true},
          {A::hold, true}}},
        {"paused",
         [](ActiveCall& c) { c.recording = CallRecording::paused; },
         {{A::resumeRecording, true},
          {A::stopRecording, true},
          {A::transfer, true},
          {A::note, true},
          {A::hold, true}}},
        {"a recording step under way",
         [](ActiveCall& c) {
             c.recording = CallRecording::recording;
             c.isRecordBusy = true;
         },
         {{A::pauseRecording, false},
          {A::stopRecording, false},
          {A::transfer, true},
          {A::note, true},
          {A::hold, true}}},
    };
    // rowsFor() needs only the call, so no harness or widget is built. Comparing lists checks the
    // order of the rows too.
    for (const Case& c : cases) {
        ActiveCall call = connectedCall();
        c.change(call);
        QList<std::pair<A, bool>> rows;
        for (const MoreMenu::Row& row : MoreMenu::rowsFor(call)) {
            rows.append({row.action, row.enabled});
        }
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

TEST(MoreMenu, TransferExpandsFirstAndACallEndingClosesTheOpenMenu) {
    WindowHarness h;
    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr);
    MoreMenu* menu = h.entry()->compactCard()->controlBar()->moreMenu();
    menu->open();
    h.settle();
    // Guarded, because closing may delete the popup or merely hide it. The check after the call
    // ends accepts either, and a plain pointer could not be tested then.
    QPointer<QWidget> popup = menu->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    h.endFromPeer();
    EXPECT_TRUE(popup.isNull() || !popup->isVisible()) << "the menu went with the window";

    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr);
    const int requests = h.container.read(phoneSectionRequestsProvider).state();
    // The menu is fetched again from the new window, since the earlier one went with the first
    // call. choose() acts without the popup being open.
    h.entry()->compactCard()->controlBar()->moreMenu()->choose(MoreAction::transfer);
    h.settle();
    EXPECT_EQ(h.container.read(phoneSectionRequestsProvider).state(), requests + 1);
    ASSERT_TRUE(h.view().transfer.has_value());
    // The transfer starts at picking a target, and that takes place in the panel, which is why the
    // phone section is requested along with it.
    EXPECT_EQ(h.view().transfer->stage, TransferStage::pickTarget);
}

TEST(ControlBar, TogglesFollowTheCallAndHangUpEndsIt) {
    WindowHarness h;
    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr);
    ControlBar* bar = h.entry()->compactCard()->controlBar();
    EXPECT_TRUE(bar->mute()->hasAction());
    EXPECT_FALSE(bar->mute()->isActive());
    h.phone->take();
    QTest::mouseClick(bar->mute(), Qt::LeftButton);
    h.settle();
    // The recorded operation names the call and then the wanted state, 1 for muted and 0 for not
    // muted.
    EXPECT_TRUE(h.phone->operations.contains("setMuted s1 1"))
        << h.phone->operations.join('|').toStdString();
    // The state follows the phone's event.
    h.phone->emitEvent(SipCallMuteChanged{"s1", true});
    h.settle();
    EXPECT_TRUE(h.view().call->isOn(CallToggle::mute));
    EXPECT_TRUE(bar->mute()->isActive());
    EXPECT_TRUE(bar->history()->hasAction());
    h.phone->take();
    // Hanging up only sends the operation to the phone. The call and its window go when the phone
    // reports the end, which endFromPeer() supplies here.
    QTest::mouseClick(bar->hangUpButton(), Qt::LeftButton);
    h.settle();
    EXPECT_TRUE(h.phone->operations.contains("hangUp s1"))
        << h.phone->operations.join('|').toStdString();
    h.endFromPeer();
    EXPECT_FALSE(h.view().call.has_value());
    EXPECT_EQ(h.entry(), nullptr);
}

TEST(ControlBar, ScreenReadersAndTheKeyboardUseEveryControl) {
    WindowHarness h;
    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr);
    ControlBar* bar = h.entry()->compactCard()->controlBar();
    // Speaker and mute hold a state and must be announced as checkable, while history and hang up
    // act once. All four keep the button role.
    struct Case {
        QWidget* control;
        const char* name;
        bool isSwitch;
    } const cases[] = {
        {bar->speaker(), "Speaker", true},
        {bar->mute(), "Mute", true},
        {bar->history(), "Call History", false},
        {bar->hangUpButton(), "Hang up", false},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->role(), QAccessible::Button) << c.name;
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromLatin1(c.name));
        // The state flags are one-bit fields in a wide integer, so the cast lets the value be
        // compared as a bool.
        EXPECT_EQ(bool(item->state().checkable), c.isSwitch) << c.name;
    }
    // The history disc and the mute switch take the keyboard like the other buttons.
    EXPECT_NE(bar->mute()->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_NE(bar->history()->focusPolicy() & Qt::TabFocus, 0);
    // The interface is kept and asked again later. It reports the control's state at the time of
    // asking, so it must turn to checked after the phone's event without being fetched anew.
    QAccessibleInterface* mute = QAccessible::queryAccessibleInterface(bar->mute());
    EXPECT_FALSE(mute->state().checked);
    h.phone->take();
    // Space on the focused switch has to send the same operation as a mouse click, so the key must
    // not have a path of its own.
    QTest::keyClick(bar->mute(), Qt::Key_Space);
    h.settle();
    EXPECT_TRUE(h.phone->operations.contains("setMuted s1 1"))
        << h.phone->operations.join('|').toStdString();
    h.phone->emitEvent(SipCallMuteChanged{"s1", true});
    h.settle();
    EXPECT_TRUE(mute->state().checked);
    EXPECT_TRUE(mute->state().pressed);
    // Pressed through the screen reader, it unmutes.
    h.phone->take();
    // The press action toggles from the current state. The phone has reported the call as muted by
    // now, so the operation ends in 0.
    mute->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    h.settle();
    EXPECT_TRUE(h.phone->operations.contains("setMuted s1 0"))
        << h.phone->operations.join('|').toStdString();
}

TEST(MoreMenu, RowsAreMenuItemsTheKeyboardChooses) {
    WindowHarness h;
    h.connectIncoming();
    ASSERT_NE(h.entry(), nullptr);
    MoreMenu* more = h.entry()->compactCard()->controlBar()->moreMenu();
    more->open();
    h.settle();
    QWidget* popup = more->popup();
    ASSERT_NE(popup, nullptr);
    // The rows are found by their object name, which they all share; renaming it in the widget
    // would leave this list empty.
    QList<QWidget*> rows = popup->findChildren<QWidget*>(QStringLiteral("callMoreRow"));
    ASSERT_FALSE(rows.isEmpty());
    // Filled in the same order as rows, so the position of a name is also the position of its
    // widget when Hold is looked up below.
    QStringList names;
    for (QWidget* row : rows) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(row);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        names << item->text(QAccessible::Name);
    }
    EXPECT_TRUE(names.contains("Hold")) << names.join('|').toStdString();
    EXPECT_TRUE(names.contains("Note")) << names.join('|').toStdString();
    // Hold is chosen by Return on its row, as a click would.
    QWidget* hold = rows.at(names.indexOf("Hold"));
    ASSERT_TRUE(hold->isEnabled());
    h.phone->take();
    QTest::keyClick(hold, Qt::Key_Return);
    h.settle();
    // The operations are joined into one string first, so this matches part of an entry, unlike
    // the mute checks, which need a whole entry to be equal.
    EXPECT_TRUE(h.phone->operations.join('|').contains("setHeld s1 1"))
        << h.phone->operations.join('|').toStdString();
    // Choosing a row with the keyboard also closes the menu; settle() has run by then, so a
    // deferred deletion is complete.
    EXPECT_EQ(more->popup(), nullptr);
}

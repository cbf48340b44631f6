/*
 * Plays scripted calls through the harness and checks when the call window shows, what survives a
 * change of the call, and what minimizing does to the page stack. Visibility is derived from three
 * inputs: the current call, the window notifier's own state and the count of mounted phone panels.
 * The tests set that count by hand instead of building panels, then read the derived provider
 * after each move.
 */
#include "call_state_harness.h"

#include "features/call/presentation/call_window_notifier.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <gtest/gtest.h>

namespace {

// The rows amount to: a call exists, the window is not hidden, and it is either minimized or no
// panel is mounted. With a call, one panel and no minimizing it stays away; minimizing the same
// setup brings it up.
TEST(CallWindow, ShowsForACallThatIsMinimizedOrWithoutAPanel) {
    struct Case {
        bool call;
        bool hidden;
        bool minimized;
        int panels;
        bool shows;
    };
    const Case cases[] = {
        {false, false, true, 0, false}, {true, false, false, 0, true},
        {true, false, false, 1, false}, {true, false, true, 1, true},
        {true, true, false, 0, false},  {true, true, false, 1, false},
    };
    for (const Case& c : cases) {
        CallStateHarness h;
        auto keep = h.container.listen(showsCallWindowProvider, [] {});
        h.registered();
        if (c.call) {
            h.ring("s1", "srv-3");
        }
        h.container.read(phonePanelMountCountProvider).set(c.panels);
        CallWindowNotifier& window = h.container.read(callWindowProvider);
        if (c.hidden) {
            window.hide();
        }
        // No row is both hidden and minimized, so the order of these two steps has no bearing on
        // the results.
        if (c.minimized) {
            window.minimize();
        }
        EXPECT_EQ(h.container.read(showsCallWindowProvider), c.shows)
            << c.call << c.hidden << c.minimized << c.panels;
    }
}

TEST(CallWindow, EachCallStartsFromTheDefaultWindow) {
    CallStateHarness h;
    auto keep = h.container.listen(showsCallWindowProvider, [] {});
    h.registered();
    // One mounted panel keeps the default window away, so what shows below comes from minimize()
    // alone.
    h.container.read(phonePanelMountCountProvider).set(1);
    CallWindowNotifier& window = h.container.read(callWindowProvider);
    h.ring("s1", "srv-3");
    EXPECT_FALSE(h.container.read(showsCallWindowProvider));
    window.minimize();
    EXPECT_TRUE(h.container.read(showsCallWindowProvider));
    window.expand();
    EXPECT_FALSE(h.container.read(showsCallWindowProvider));
    window.moveTo(QPoint(40, 60));
    window.hide();
    EXPECT_EQ(window.state(), (CallWindowState{false, true, QPoint(40, 60)}));
    // A change of the same call keeps the window as the user left it.
    runTask(h.notifier().answer());
    EXPECT_TRUE(window.state().hidden);

    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    h.ring("s2", "srv-4");
    // A new call resets the position as well as the flags: (40, 60) is gone.
    EXPECT_EQ(window.state(), CallWindowState{});
    h.container.read(phonePanelMountCountProvider).set(0);
    EXPECT_TRUE(h.container.read(showsCallWindowProvider));
}

} // namespace

namespace {

TEST(CallWindow, MinimizingLeavesThePhonePageOnlyBelowDesktopSize) {
    Navigator::setAnimationsEnabled(false);
    // The widths lie on either side of 1024: at 800 the phone page is popped and depth falls to 1,
    // at 1280 it stays at 2. The window is minimized in both.
    for (const int width : {800, 1280}) {
        CallStateHarness h;
        h.registered();
        h.ring("s1", "srv-3");
        Navigator navigator;
        navigator.resize(width, 700);
        navigator.setHome(new QWidget);
        QWidget* phonePage = new QWidget;
        navigator.push(new PageRoute(phonePage, "/phone"));
        minimizeCallWindow(phonePage, h.container);
        EXPECT_TRUE(h.container.read(callWindowProvider).state().minimized) << width;
        EXPECT_EQ(navigator.depth(), width < 1024 ? 1 : 2) << width;
    }
}

} // namespace

/*
 * Checks safeToggle against a drawer that records its moves, and captures the log to see what a
 * failed toggle reports. A successful toggle returns true and logs nothing; a drawer off screen,
 * or no drawer at all, returns false and leaves one line. The controller holds a pointer to the
 * drawer, so each test binds a local one that stays alive until it is unbound or no longer used.
 */
#include "utils/layout/zoom_drawer_controller.h"
#include "utils/layout/zoom_drawer_controller_x.h"

#include "dev_log_capture.h"

#include <gtest/gtest.h>

namespace {

// A drawer that moves only while it is on screen.
class StandInDrawer final : public DrawerState {
public:
    DrawerStatus current = DrawerStatus::closed;
    bool onScreen = true;
    int opens = 0;
    int closes = 0;

    DrawerStatus status() const override { return current; }
    bool open() override {
        if (!onScreen) {
            return false;
        }
        ++opens;
        // Stops at the in-between state, as no animation runs here. A test that needs a fully open
        // drawer sets `current` itself.
        current = DrawerStatus::opening;
        return true;
    }
    bool close() override {
        if (!onScreen) {
            return false;
        }
        ++closes;
        current = DrawerStatus::closing;
        return true;
    }
    QString typeName() const override { return QStringLiteral("StandInDrawer"); }
};

TEST(SafeToggleTest, OpensAClosedDrawerAndClosesAnOpenOne) {
    ZoomDrawerController controller;
    StandInDrawer drawer;
    controller.bind(&drawer);
    DevLogCapture log;

    EXPECT_TRUE(ZoomDrawerControllerX::safeToggle(controller));
    EXPECT_EQ(drawer.opens, 1);
    // Finishes the opening by hand, so the second toggle meets an open drawer and has to close it.
    drawer.current = DrawerStatus::open;
    EXPECT_TRUE(ZoomDrawerControllerX::safeToggle(controller));
    EXPECT_EQ(drawer.closes, 1);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(SafeToggleTest, ADrawerThatLeftTheScreenMovesNothingAndSaysSo) {
    ZoomDrawerController controller;
    StandInDrawer drawer;
    drawer.onScreen = false;
    controller.bind(&drawer);
    DevLogCapture log;

    EXPECT_FALSE(ZoomDrawerControllerX::safeToggle(controller));
    // The sum is zero only if neither direction was carried out.
    EXPECT_EQ(drawer.opens + drawer.closes, 0);
    EXPECT_EQ(drawer.current, DrawerStatus::closed);
    EXPECT_EQ(log.lines,
              QStringList{QStringLiteral(
                  "ZoomDrawerControllerX: Drawer toggle swallowed — controller bound to an "
                  "unmounted or unattached StandInDrawer (wasOpen=false). Prefer "
                  "toggleAppDrawer.")});

    drawer.current = DrawerStatus::open;
    // Drops the first toggle's line, so the count below covers only the second one.
    log.lines.clear();
    EXPECT_FALSE(ZoomDrawerControllerX::safeToggle(controller));
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.first().contains(QStringLiteral("(wasOpen=true)")));
}

TEST(SafeToggleTest, AnUnboundControllerMovesNothing) {
    ZoomDrawerController controller;
    {
        StandInDrawer gone;
        controller.bind(&gone);
        // Unbinding comes before the drawer goes out of scope, so the controller keeps no pointer
        // to a destroyed object.
        controller.unbind(&gone);
    }
    DevLogCapture log;
    EXPECT_FALSE(ZoomDrawerControllerX::safeToggle(controller));
    // With no drawer bound the controller still answers, with closed, and the log line names the
    // drawer type as null.
    EXPECT_EQ(controller.status(), DrawerStatus::closed);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.first().contains(QStringLiteral("unattached null (wasOpen=false)")));
}

} // namespace

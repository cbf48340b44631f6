/*
 * Checks that a drawer slides its main page aside and back, whichever widget asks for it. A button
 * in an app bar inside the drawer reaches it through the widget tree, while a bar outside goes
 * through the controller held by the provider container. Both ways end in the same status and page
 * position, which the tests read right after each click. The controller keeps a pointer to the
 * drawer, so the last test covers how that pointer is cleared.
 */
#include "common_widget/scaffold/app_zoom_drawer.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/toggle_app_drawer.h"
#include "common_widget/scaffold/zoom_drawer_controller_provider.h"

#include "dev_log_capture.h"
#include "framework/state/provider_container.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct DrawerFixture {
    // A drawer whose main screen holds a main-tab app bar.
    DrawerFixture() {
        auto* main = new QWidget;
        auto* column = new QVBoxLayout(main);
        bar = new CommonAppBar(QStringLiteral("Chats"));
        bar->setIsMainTab(true);
        column->addWidget(bar);
        column->addStretch();
        drawer = new AppZoomDrawer(new QLabel(QStringLiteral("menu")), main);
        // With no slide time the page is at its final x as soon as a click returns, so the tests
        // need no waiting.
        drawer->setSlideDuration(0);
        drawer->resize(400, 700);
        drawer->show();
    }
    ~DrawerFixture() { delete drawer; }

    CommonAppBar* bar = nullptr;
    AppZoomDrawer* drawer = nullptr;
};

} // namespace

TEST(AppZoomDrawerTest, TheDrawerButtonTogglesTheDrawerAroundIt) {
    DrawerFixture f;
    QWidget* button = f.bar->leadingWidget();
    ASSERT_NE(button, nullptr);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(f.drawer->status(), DrawerStatus::open);
    EXPECT_EQ(f.drawer->mainScreen()->x(), f.drawer->slideWidth());
    EXPECT_TRUE(f.drawer->menuScreen()->isVisible());

    // A tap on the uncovered page closes the drawer instead of reaching the page.
    const QPoint onPage(f.drawer->slideWidth() + 20, 300);
    QWidget* hit = f.drawer->childAt(onPage);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(f.drawer->mainScreen()->isAncestorOf(hit));
    QTest::mouseClick(hit, Qt::LeftButton);
    EXPECT_EQ(f.drawer->status(), DrawerStatus::closed);
    EXPECT_EQ(f.drawer->mainScreen()->x(), 0);

    // Progress places the page directly: at 0.5 a slide width of 280 would put it at x = 140.
    f.drawer->setProgress(0.5);
    EXPECT_EQ(f.drawer->mainScreen()->x(), f.drawer->slideWidth() / 2);
}

TEST(AppZoomDrawerTest, OutsideTheDrawerTheSessionControllerIsUsedAndASwallowedToggleIsLogged) {
    ProviderContainer container;
    // Declared after the container and so destroyed before it: the drawer is gone before the
    // container that supplied its controller.
    DrawerFixture f;
    f.drawer->setController(container.read(zoomDrawerControllerProvider));

    // A bar outside the drawer's subtree reaches it through the controller.
    CommonAppBar outside(QStringLiteral("Elsewhere"));
    outside.setIsMainTab(true);
    outside.setContainer(&container);
    outside.show();
    QTest::mouseClick(outside.leadingWidget(), Qt::LeftButton);
    EXPECT_EQ(f.drawer->status(), DrawerStatus::open);
    toggleAppDrawer(&outside, &container);
    EXPECT_EQ(f.drawer->status(), DrawerStatus::closed);

    // A hidden drawer does not move, and says so.
    f.drawer->hide();
    // Capturing starts only after the drawer is hidden, so the single expected line can come only
    // from the toggle below.
    DevLogCapture log;
    toggleAppDrawer(&outside, &container);
    EXPECT_EQ(f.drawer->status(), DrawerStatus::closed);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.first().startsWith(QStringLiteral("ZoomDrawerControllerX: ")));
    EXPECT_TRUE(log.lines.first().contains(QStringLiteral("toggleAppDrawer")));
}

TEST(AppZoomDrawerTest, ADestroyedDrawerUnbindsFromItsController) {
    ProviderContainer container;
    auto controller = container.read(zoomDrawerControllerProvider);
    {
        DrawerFixture f;
        f.drawer->setController(controller);
        EXPECT_EQ(controller->state(), f.drawer);
    }
    EXPECT_EQ(controller->state(), nullptr);
    // With no drawer bound, open() reports false instead of touching the deleted one.
    EXPECT_FALSE(controller->open());
}

/*
 * Shows modal routes in a real window and checks where their content sits, how they close and
 * which clicks reach the page below. Placement cases push a route at 800x600, then resize the
 * window and compare exact rectangles. The other tests send real key and mouse events, because the
 * barrier and the stacking of widgets decide who receives them. Depth counts the home page, so 1
 * means that no route is left above it.
 */
#include "navigation_fixture.h"

#include "framework/navigation/bottom_sheet_route.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/side_sheet_route.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <functional>

namespace {

class SizedWidget : public QWidget {
public:
    // Has no layout, so the size hint is the only size the content asks for.
    explicit SizedWidget(QSize hint) : hint_(hint) {}
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

struct PlacementCase {
    const char* name;
    // A factory, because the route needs content created inside the running test.
    std::function<Route*(QWidget* content)> make;
    QSize hint;
    QRect at800x600;
    QRect at1000x700;
};

// gtest finds this by argument-dependent lookup and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class ModalPlacementTest : public NavigationFixture,
                           public ::testing::WithParamInterface<PlacementCase> {};

} // namespace

TEST_P(ModalPlacementTest, PlacesTheContentAndKeepsItPlacedOnResize) {
    const PlacementCase& c = GetParam();
    auto* content = new SizedWidget(c.hint);
    Route* route = navigator_->push(c.make(content));

    // The view covers the whole navigator, so the content rectangles below can be read as
    // navigator coordinates.
    EXPECT_EQ(route->view()->geometry(), navigator_->rect());
    EXPECT_EQ(content->geometry(), c.at800x600);

    window_->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator_->size() == QSize(1000, 700); }));
    EXPECT_EQ(content->geometry(), c.at1000x700);
}

// A centred 300x200 dialog in 800x600 starts at ((800-300)/2, (600-200)/2) = (250, 200). An
// oversized one keeps 24 on each side: 800-48 = 752 wide, 600-48 = 552 high. The side sheet takes
// its width 320 from the constructor, not the hint, and starts at 800-320 = 480. The tall bottom
// sheet stops 48 below the top edge.
INSTANTIATE_TEST_SUITE_P(
    AllModalRoutes, ModalPlacementTest,
    ::testing::Values(
        PlacementCase{"DialogCentred", [](QWidget* c) { return new DialogRoute(c); },
                      QSize(300, 200), QRect(250, 200, 300, 200), QRect(350, 250, 300, 200)},
        PlacementCase{"DialogTooLargeKeepsAMargin", [](QWidget* c) { return new DialogRoute(c); },
                      QSize(2000, 2000), QRect(24, 24, 752, 552), QRect(24, 24, 952, 652)},
        PlacementCase{"SideSheetAlongTheRight",
                      [](QWidget* c) { return new SideSheetRoute(c, 320); }, QSize(300, 200),
                      QRect(480, 0, 320, 600), QRect(680, 0, 320, 700)},
        PlacementCase{"BottomSheetAlongTheBottom",
                      [](QWidget* c) { return new BottomSheetRoute(c); }, QSize(300, 200),
                      QRect(0, 400, 800, 200), QRect(0, 500, 1000, 200)},
        PlacementCase{"BottomSheetTooTallLeavesBarrierAbove",
                      [](QWidget* c) { return new BottomSheetRoute(c); }, QSize(300, 2000),
                      QRect(0, 48, 800, 552), QRect(0, 48, 1000, 652)}),
    [](const auto& info) { return std::string(info.param.name); });

using ModalRouteTest = NavigationFixture;

TEST_F(ModalRouteTest, ContentFollowsItsSizeHint) {
    QWidget* content = makePage("content");
    auto* extra = new QWidget;
    extra->setFixedHeight(300);
    // A hidden widget adds nothing to the layout's size hint. Showing it later raises the hint
    // while the route is already open.
    extra->hide();
    content->layout()->addWidget(extra);
    navigator_->push(new BottomSheetRoute(content));
    const int before = content->height();

    extra->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->height() > before; }));
    // The sheet must grow upwards and keep its bottom edge in place.
    EXPECT_EQ(content->geometry().bottom(), navigator_->rect().bottom());
}

TEST_F(ModalRouteTest, EscapeClosesOnlyTheTopDismissibleModal) {
    // With a null widget QTest sends the key to the widget that has focus, as a real key press
    // would. The cast selects the QWidget overload over the QWindow one.
    auto escape = [] { QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape); };
    navigator_->push(new DialogRoute(makePage("d1"), "d1"));
    navigator_->push(new SideSheetRoute(makePage("d2"), 300, "d2"));

    escape();
    ASSERT_EQ(navigator_->depth(), 2);
    EXPECT_EQ(navigator_->currentRoute()->name(), "d1");

    // A page on top: Escape is not ours to take.
    navigator_->push(new PageRoute(makePage("page"), "page"));
    escape();
    EXPECT_EQ(navigator_->currentRoute()->name(), "page");
    navigator_->pop();

    auto* fixed = new DialogRoute(makePage("fixed"), "fixed");
    fixed->setDismissible(false);
    navigator_->push(fixed);
    // d1 below is dismissible, but Escape must not pass through the fixed dialog to close it.
    escape();
    EXPECT_EQ(navigator_->currentRoute()->name(), "fixed");

    navigator_->pop();
    escape();
    EXPECT_EQ(navigator_->depth(), 1);
    // With only home left there is nothing to dismiss, so the depth stays at 1.
    escape();
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(ModalRouteTest, TheBarrierSwallowsClicksAndDismissesWhenAllowed) {
    auto* button = new QPushButton(QStringLiteral("below"), home_);
    // This lies outside the dialog, which is centred at (250, 200), so a click here hits the
    // barrier.
    button->setGeometry(10, 10, 100, 30);
    button->show();
    QSignalSpy clicked(button, &QPushButton::clicked);

    auto* content = new SizedWidget(QSize(300, 200));
    navigator_->push(new DialogRoute(content, "dialog"));
    clickAt(content);
    EXPECT_EQ(navigator_->depth(), 2);

    // The click that dismisses the dialog is used up by the barrier, so the button must not see it
    // as well.
    clickAt(button);
    EXPECT_EQ(navigator_->depth(), 1);
    EXPECT_EQ(clicked.count(), 0);

    auto* fixed = new DialogRoute(new SizedWidget(QSize(300, 200)), "fixed");
    fixed->setDismissible(false);
    navigator_->push(fixed);
    clickAt(button);
    EXPECT_EQ(navigator_->depth(), 2);
    EXPECT_EQ(clicked.count(), 0);

    navigator_->pop();
    // The same click now reaches the button, which shows that the earlier zero counts came from
    // the barrier.
    clickAt(button);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ModalRouteTest, BarrierColourFadesWithTheTransition) {
    // TearDown switches animations off again, even when an assertion ends the test early.
    Navigator::setAnimationsEnabled(true);
    auto* route = new DialogRoute(makePage("dialog"));
    route->setTransitionDuration(40);
    navigator_->push(route);
    EXPECT_LT(route->transitionProgress(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return route->transitionProgress() == 1.0; }));

    // Pixel (2, 2) lies in the corner outside the dialog. It is pure red only if an opaque barrier
    // colour is painted at full strength once progress is 1.0.
    route->setBarrierColor(QColor(255, 0, 0, 255));
    const QImage shot = route->view()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 0, 0));
}

TEST_F(ModalRouteTest, TheSecondClickOfADoubleClickThatClosedASheetStaysOnIt) {
    Navigator::setAnimationsEnabled(true);
    auto* below = new QPushButton(QStringLiteral("below"), home_);
    // Fills the whole window, so a click that gets through anywhere is counted.
    below->setGeometry(0, 0, 800, 600);
    below->show();
    QSignalSpy belowClicked(below, &QPushButton::clicked);

    auto* content = new QPushButton(QStringLiteral("Create"));
    content->setFixedSize(300, 200);
    auto* route = new DialogRoute(content, "dialog");
    route->setTransitionDuration(200);
    navigator_->push(route);
    ASSERT_TRUE(QTest::qWaitFor([&] { return route->transitionProgress() == 1.0; }));
    QObject::connect(content, &QPushButton::clicked, [this] { navigator_->pop(); });

    // Worked out before the first click, because that click pops the route and the content may no
    // longer be usable for mapping.
    const QPoint spot = content->mapTo(window_.get(), content->rect().center());
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, spot);
    ASSERT_EQ(navigator_->depth(), 1);
    // Follows at once, within the double-click interval, while the dialog is already off the
    // stack.
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, spot);
    EXPECT_EQ(belowClicked.count(), 0);

    // Once the interval is over, the page below takes clicks again.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, spot);
    EXPECT_EQ(belowClicked.count(), 1);
}

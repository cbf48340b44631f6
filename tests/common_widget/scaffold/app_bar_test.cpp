/*
 * Checks how an app bar lays out its leading button, title and actions, and how a scaffold places
 * bar, body and floating button. The fixture shows a Navigator of 800 by 600 with animations off,
 * and tests put scaffolds into it as home or pushed routes. The route decides which leading button
 * the bar offers, and resizing the navigator drives the layout through scaffold and bar. A last
 * test clicks the floating close button on its own.
 */
#include "common_widget/common_ink_well.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AppBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the navigator is created, so that pushes and pops have no animation to wait
        // for and depth and geometry can be checked straight away.
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(800, 600);
        navigator_->show();
    }

    // A page made of a scaffold with `bar` on top.
    static CommonScaffold* page(CommonAppBar* bar) {
        auto* scaffold = new CommonScaffold(new QLabel(QStringLiteral("body")));
        scaffold->setAppBar(bar);
        return scaffold;
    }

    std::unique_ptr<Navigator> navigator_;
};

} // namespace

TEST_F(AppBarTest, TheLeadingButtonIsABackChevronOnlyWhenTheRouteCanPop) {
    auto* homeBar = new CommonAppBar(QStringLiteral("Home"));
    navigator_->setHome(page(homeBar));
    EXPECT_EQ(homeBar->leadingWidget(), nullptr) << "nothing to pop on the first route";
    EXPECT_EQ(homeBar->titleView()->x(), CommonAppBar::kTitleSpacing);

    auto* bar = new CommonAppBar(QStringLiteral("Details"));
    navigator_->push(new PageRoute(page(bar)));
    // Pending events run before the leading button is looked up, as the page has only just been
    // put on its route.
    QCoreApplication::processEvents();
    QWidget* back = bar->leadingWidget();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->objectName(), QStringLiteral("appBarBackButton"));
    EXPECT_EQ(bar->height(), 58);

    // A page that refuses to close stays.
    navigator_->currentRoute()->setPopGuard([] { return false; });
    // The click goes through the route's guard. A guard answering false leaves both routes in
    // place, so the depth stays 2.
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(navigator_->depth(), 2);

    // An empty function removes the guard, and the same button now pops down to the first route.
    navigator_->currentRoute()->setPopGuard({});
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(AppBarTest, GivenLeadingAndOnBackReplaceTheDefaults) {
    navigator_->setHome(new QLabel(QStringLiteral("home")));
    int backs = 0;
    auto* bar = new CommonAppBar(QStringLiteral("Edit"));
    // The handler takes over completely: the click counts once and the route stays, so a page
    // using it has to do its own closing.
    bar->setOnBack([&backs] { ++backs; });
    navigator_->push(new PageRoute(page(bar)));
    QCoreApplication::processEvents();
    QTest::mouseClick(bar->leadingWidget(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(navigator_->depth(), 2) << "onBack replaces the pop";

    auto* custom = new QPushButton(QStringLiteral("X"));
    bar->setLeading(custom);
    EXPECT_EQ(bar->leadingWidget(), custom);
    bar->setIsMainTab(true);
    EXPECT_EQ(bar->leadingWidget(), custom) << "a given leading wins over the drawer button";
    // Null brings back the default button. The route could still be popped, but the bar is now a
    // main tab, and that ranks above the back chevron.
    bar->setLeading(nullptr);
    ASSERT_NE(bar->leadingWidget(), nullptr);
    EXPECT_EQ(bar->leadingWidget()->objectName(), QStringLiteral("appBarDrawerButton"));
}

TEST_F(AppBarTest, ActionsSitOnTheRightAndTheTitleCentresOnlyAtDesktopSize) {
    auto* bar = new CommonAppBar(QStringLiteral("Tasks"));
    auto* first = new QPushButton(QStringLiteral("A"));
    auto* second = new QPushButton(QStringLiteral("B"));
    bar->setActions({first, second});
    bar->setCenterTitle(true);
    navigator_->setHome(page(bar));

    // QRect::right is x + width - 1, so the last action touches the bar's edge at width - 1. The
    // next check adds 1 for the same reason: the actions sit side by side with no gap.
    EXPECT_EQ(second->geometry().right(), bar->width() - 1);
    EXPECT_EQ(first->geometry().right() + 1, second->x()) << "actions keep their order";
    // Centring was asked for, but 800 is too narrow for it, so the title stays at the left
    // spacing.
    EXPECT_FALSE(bar->isTitleCentered());
    EXPECT_EQ(bar->titleView()->x(), CommonAppBar::kTitleSpacing);

    navigator_->resize(1280, 600);
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->width(), 1280);
    EXPECT_TRUE(bar->isTitleCentered());
    const QRect title = bar->titleView()->geometry();
    // The middle of 1280 is 640. The tolerance of 1 absorbs integer rounding, since QRect::center
    // of a full 1280 wide rectangle gives 639.
    EXPECT_NEAR(title.center().x(), 640, 1);
}

TEST_F(AppBarTest, AFixedWidthSpacerKeepsItsGapBetweenAndAfterTheActions) {
    auto* bar = new CommonAppBar(QStringLiteral("Contact Book"));
    auto* first = new QPushButton(QStringLiteral("A"));
    auto* second = new QPushButton(QStringLiteral("B"));
    // A plain widget of fixed width serves as an action, so the bar must respect that width
    // instead of stretching or dropping the empty widget.
    const auto gap = [](int width) {
        auto* spacer = new QWidget;
        spacer->setFixedWidth(width);
        return spacer;
    };
    bar->setActions({first, gap(8), second, gap(16)});
    navigator_->setHome(page(bar));
    // At a width of 800 the last pixel is 799, and the trailing spacer of 16 moves the second
    // button's right edge to 783.
    EXPECT_EQ(second->geometry().right(), bar->width() - 1 - 16);
    EXPECT_EQ(first->geometry().right() + 1 + 8, second->x());
}

TEST_F(AppBarTest, LongTitlesAreElidedBeforeTheActions) {
    // Twelve repeats of 19 characters make 228, far more than an 800 wide bar can show.
    const QString long_ = QString(QStringLiteral("Quarterly planning ")).repeated(12);
    auto* bar = new CommonAppBar(long_);
    auto* action = new QPushButton(QStringLiteral("Save"));
    bar->setActions({action});
    navigator_->setHome(page(bar));
    auto* label = qobject_cast<QLabel*>(bar->titleView());
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text(), long_);
    // 0x2026 is the single ellipsis character, not three dots. The full title remains reachable in
    // the tooltip.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_LE(label->geometry().right(), action->x());
    EXPECT_EQ(label->toolTip(), long_);
}

TEST_F(AppBarTest, TheScaffoldFillsBelowTheBarAndAboveThePinnedFloatingButton) {
    auto* body = new QLabel(QStringLiteral("body"));
    auto* scaffold = new CommonScaffold(body);
    auto* bar = new CommonAppBar(QStringLiteral("Notes"));
    scaffold->setAppBar(bar);
    auto* fab = new QPushButton(QStringLiteral("+"));
    fab->setFixedSize(56, 56);
    scaffold->setFloatingActionButton(fab);
    navigator_->setHome(scaffold);
    QCoreApplication::processEvents();

    EXPECT_EQ(body->y(), bar->height());
    // On the 800 by 600 page the button's last pixel is at 783, 583, so its top is at 528 and the
    // body must end at 511.
    EXPECT_EQ(fab->geometry().bottomRight(),
              QPoint(scaffold->width() - 1 - 16, scaffold->height() - 1 - 16));
    // The body stops 16 above the button: the button lies over none of it.
    EXPECT_EQ(body->geometry().bottom(), fab->y() - 16 - 1);

    navigator_->resize(500, 400);
    QCoreApplication::processEvents();
    // The margins hold after a resize: the corner moves to 483, 383, the button's top to 328 and
    // the body's last row to 311.
    EXPECT_EQ(fab->geometry().bottomRight(), QPoint(500 - 1 - 16, 400 - 1 - 16));
    EXPECT_EQ(body->geometry().bottom(), fab->y() - 16 - 1);

    // Without the button the body fills the page again.
    scaffold->setFloatingActionButton(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(body->geometry().bottom(), scaffold->height() - 1);
}

TEST(AppFloatingCloseButtonTest, ATapCallsOnPressed) {
    int presses = 0;
    AppFloatingCloseButton button([&presses] { ++presses; });
    button.show();
    EXPECT_EQ(button.size(), QSize(40, 40));
    // The click is sent to the ink well inside the button, as that is the widget that takes the
    // press.
    QTest::mouseClick(button.inkWell(), Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    // QColor stores its channels as integers, so 0.55 may come back slightly off and is compared
    // with a tolerance.
    EXPECT_NEAR(button.discColor().alphaF(), 0.55, 0.01);
}

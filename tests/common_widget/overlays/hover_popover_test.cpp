/*
 * Checks how a hover card is placed, shown, kept and hidden. The first test feeds numbers straight
 * to the layout delegate; the others put a popover on the home page of an 800 by 600 navigator and
 * drive it with synthetic enter, leave and click events. Hide delays run on a virtual clock that
 * the fixture hands to each popover in place(), so a test moves time on by itself and needs no
 * real waiting. Card rectangles are compared in window coordinates.
 */
#include "common_widget/overlays/common_rich_tooltip.h"
#include "common_widget/overlays/common_tooltip.h"
#include "common_widget/overlays/popover_layout_delegate.h"

#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Covers the arithmetic without any widget: the card is centred on the target, kept 8 from the
// target and 8 from the overlay's edges, and moved to the other side when the preferred one is too
// small.
TEST(PopoverLayoutDelegateTest, PlacesTheCardInsideTheOverlayOnTheSideThatHasRoom) {
    struct Case {
        const char* name;
        QRect target;
        TooltipDirection direction;
        QSize card;
        QPoint expected;
    };
    const QSize overlay(800, 600);
    // Worked from the first case: the target's centre is x 120, so a card 100 wide starts at 70,
    // and going up it starts at 300 - 8 - 30 = 262. With the target at y 20 the same sum gives
    // -18, so the card goes below at 40 + 8 = 48. At y 550 a card 100 tall would end at 678, past
    // 592, so it goes above at 442. Near the sides x is clamped to 8 or to 800 - 8 - 100 = 692,
    // and with no room on either side y is clamped to 8.
    const Case cases[] = {
        {"up with room", {100, 300, 40, 20}, TooltipDirection::up, {100, 30}, {70, 262}},
        {"up, 20 from the top: below",
         {100, 20, 40, 20},
         TooltipDirection::up,
         {100, 30},
         {70, 48}},
        {"down with room", {100, 300, 40, 20}, TooltipDirection::down, {100, 30}, {70, 328}},
        {"down, 30 above the bottom: above",
         {100, 550, 40, 20},
         TooltipDirection::down,
         {100, 100},
         {70, 442}},
        {"300 wide near the left edge",
         {40, 300, 20, 20},
         TooltipDirection::up,
         {300, 30},
         {8, 262}},
        {"near the right edge", {780, 300, 20, 20}, TooltipDirection::up, {100, 30}, {692, 262}},
        {"larger than the overlay", {400, 300, 20, 20}, TooltipDirection::up, {784, 584}, {8, 8}},
        {"no room on either side", {100, 10, 40, 580}, TooltipDirection::down, {100, 50}, {70, 8}},
    };
    for (const Case& c : cases) {
        PopoverLayoutDelegate delegate{c.target, c.direction, overlay};
        EXPECT_EQ(delegate.positionForChild(c.card), c.expected) << c.name;
    }
    // The largest card is the overlay less 8 on each side, 800 - 16 by 600 - 16. For an overlay of
    // 10 by 4 that would be negative, so the size stops at zero.
    PopoverLayoutDelegate delegate{{0, 0, 1, 1}, TooltipDirection::up, overlay};
    EXPECT_EQ(delegate.maxChildSize(), QSize(784, 584));
    EXPECT_EQ((PopoverLayoutDelegate{{}, TooltipDirection::up, QSize(10, 4)}.maxChildSize()),
              QSize(0, 0));
    // A delegate with equal values asks for no new layout; a change of direction alone is enough
    // to ask for one.
    PopoverLayoutDelegate moved = delegate;
    EXPECT_FALSE(moved.shouldRelayout(delegate));
    moved.direction = TooltipDirection::down;
    EXPECT_TRUE(moved.shouldRelayout(delegate));
}

// Sends the event straight to the widget and returns once it is handled, so the real pointer plays
// no part. The three positions are the same point seen from the widget, its window and the screen.
void enter(QWidget* widget) {
    QEnterEvent event(QPointF(1, 1), widget->mapTo(widget->window(), QPointF(1, 1)),
                      widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

class HoverPopoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(800, 600);
        home_ = new QWidget;
        navigator_->setHome(home_);
        navigator_->show();
    }

    // Puts `popover` at `rect` on the home page.
    template <class T> T* place(T* popover, const QRect& rect) {
        // setParent() hides a widget, which is why show() comes last. The clock is set before
        // that, so no delay can start on another one.
        popover->setParent(home_);
        popover->setGeometry(rect);
        popover->setTimeSource(&time_);
        popover->show();
        return popover;
    }

    static QLabel* target() { return new QLabel(QStringLiteral("target")); }

    // Declared before navigator_ and therefore destroyed after it; popovers hold a pointer to this
    // clock, so keep that order.
    VirtualTimeSource time_;
    std::unique_ptr<Navigator> navigator_;
    QWidget* home_ = nullptr;
};

// The target's centre is x 784, so a centred card wider than 16 would pass the 792 limit and has
// to be shifted left, while its height above the target is unaffected.
TEST_F(HoverPopoverTest, ATooltipNearTheBottomRightCornerStaysInsideTheWindow) {
    auto* tooltip =
        place(new CommonTooltip(QStringLiteral("Download the attachment to this folder"), target()),
              QRect(770, 575, 28, 20));
    enter(tooltip);
    ASSERT_TRUE(tooltip->isShown());
    const QRect card = tooltip->cardRect();
    const QRect inside = QRect(QPoint(0, 0), navigator_->size()).adjusted(8, 8, -8, -8);
    EXPECT_TRUE(inside.contains(card))
        << card.x() << "," << card.y() << " " << card.width() << "x" << card.height();
    // Preferring up, with room above: 8 above the target.
    EXPECT_EQ(card.bottom() + 1, 575 - 8);
    // QRect::right() and bottom() are the last pixel inside, one less than the edge, hence the + 1
    // before comparing with 792 and 567.
    EXPECT_EQ(card.right() + 1, 800 - 8);
}

TEST_F(HoverPopoverTest, ALongTooltipWrapsWithinSeventyPercentOfTheWindow) {
    const QString longText = QStringLiteral("word ").repeated(200);
    auto* tooltip = place(new CommonTooltip(longText, target()), QRect(380, 300, 40, 20));
    enter(tooltip);
    ASSERT_TRUE(tooltip->isShown());
    // 70 percent of 800 is 560, far less than 1000 characters need on one line, so the text has to
    // wrap.
    EXPECT_LE(tooltip->cardRect().width(), qRound(0.7 * 800));
    EXPECT_GT(tooltip->cardRect().height(), 40); // several lines
    EXPECT_EQ(tooltip->message(), longText);
}

TEST_F(HoverPopoverTest, TheCardStaysWhileThePointerMovesOntoItAndHides60msAfterLeavingBoth) {
    auto* tooltip =
        place(new CommonTooltip(QStringLiteral("Edit"), target()), QRect(300, 300, 40, 20));
    enter(tooltip);
    ASSERT_TRUE(tooltip->isShown());

    leave(tooltip);
    time_.advance(50);
    // 50 ms into the 60 ms delay the pointer reaches the card, which must cancel the pending hide;
    // the 500 ms that follow would otherwise run it.
    enter(tooltip->card());
    time_.advance(500);
    EXPECT_TRUE(tooltip->isShown());

    leave(tooltip->card());
    // Leaving the card starts a full new delay: still shown at 59 ms, hidden at 60.
    time_.advance(59);
    EXPECT_TRUE(tooltip->isShown());
    time_.advance(1);
    EXPECT_FALSE(tooltip->isShown());

    // Coming back before the delay ends cancels the hide.
    enter(tooltip);
    leave(tooltip);
    time_.advance(30);
    enter(tooltip);
    time_.advance(200);
    EXPECT_TRUE(tooltip->isShown());
}

TEST_F(HoverPopoverTest, ATapToTogglePopoverPinsOnATapAndHidesOnTheNextTapAnywhere) {
    HoverPopoverOptions options;
    options.tapToToggle = true;
    // With hover off, the enter event below must do nothing; the card may open through a tap
    // alone.
    options.showOnHover = false;
    auto* popover =
        place(new CommonRichTooltip(new QLabel(QStringLiteral("Seen by 3")), target(), options),
              QRect(300, 300, 60, 24));
    auto* other = new QPushButton(QStringLiteral("other"), home_);
    other->setGeometry(20, 20, 80, 30);
    other->show();
    int otherClicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&otherClicks] { ++otherClicks; });

    enter(popover);
    EXPECT_FALSE(popover->isShown());

    QTest::mouseClick(popover->child(), Qt::LeftButton);
    EXPECT_TRUE(popover->isShown());
    EXPECT_TRUE(popover->isPinned());
    QTest::mouseClick(popover->child(), Qt::LeftButton);
    EXPECT_FALSE(popover->isShown());

    // The second tap closed the card, so a third opens it again for the inside and outside taps
    // that follow.
    QTest::mouseClick(popover->child(), Qt::LeftButton);
    ASSERT_TRUE(popover->isShown());
    // A tap inside the card keeps it.
    QTest::mouseClick(popover->content(), Qt::LeftButton);
    EXPECT_TRUE(popover->isShown());
    // A tap elsewhere hides it and goes no further, like a barrier.
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(otherClicks, 0);
    // The card is gone by now, so the same button receives its click normally.
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(otherClicks, 1);
}

// The counter shows that the factory waits for the first show and that its widget is kept: after
// hardHide() and another show the content is the same pointer and the count is still 1.
TEST_F(HoverPopoverTest, ACardGivenAsAFactoryIsBuiltOnceWhenItFirstShows) {
    int built = 0;
    auto* popover = place(new CommonRichTooltip(
                              [&built] {
                                  ++built;
                                  return new QLabel(QStringLiteral("Seen by 3"));
                              },
                              target()),
                          QRect(300, 300, 60, 24));
    EXPECT_EQ(built, 0);
    enter(popover);
    ASSERT_TRUE(popover->isShown());
    EXPECT_EQ(built, 1);
    auto* label = qobject_cast<QLabel*>(popover->content());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Seen by 3"));
    EXPECT_TRUE(popover->cardRect().contains(label->mapTo(label->window(), QPoint(1, 1))));

    popover->hardHide();
    enter(popover);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->content(), label);
    EXPECT_EQ(built, 1);
}

TEST_F(HoverPopoverTest, AResolverChoosesTheSideAtEveryShowOnly) {
    HoverPopoverOptions options;
    // The split is at half the window, 300: a target at y 100 gets down, one at y 450 gets up.
    options.directionResolver = [](QPoint topLeft, QSize window) {
        return topLeft.y() >= window.height() / 2 ? TooltipDirection::up : TooltipDirection::down;
    };
    auto* popover =
        place(new CommonRichTooltip(new QLabel(QStringLiteral("members")), target(), options),
              QRect(300, 100, 60, 24));
    enter(popover);
    EXPECT_EQ(popover->currentDirection(), TooltipDirection::down);
    // 124 is the target's lower edge, 100 + 24.
    EXPECT_GT(popover->cardRect().top(), 124);

    // Moved while shown: the side stays until the next show.
    popover->move(300, 450);
    // The resolver would now answer up, since 450 is past 300, but a relayout keeps the side
    // chosen at the show so that an open card does not jump across its target.
    popover->relayout();
    EXPECT_EQ(popover->currentDirection(), TooltipDirection::down);

    popover->hardHide();
    enter(popover);
    EXPECT_EQ(popover->currentDirection(), TooltipDirection::up);
    EXPECT_LT(popover->cardRect().bottom(), 450);
}

// The list needs 600 in height and the card may take 120, so the card is exactly 120 tall and
// holds a scroll area; the list's minimum width of 150 fits within 216.
TEST_F(HoverPopoverTest, AMaximumHeightMakesTheContentScroll) {
    HoverPopoverOptions options;
    options.maxHeight = 120;
    options.maxWidth = 216;
    auto* list = new QWidget;
    list->setMinimumSize(150, 600);
    auto* popover = place(new CommonRichTooltip(list, target(), options), QRect(300, 400, 60, 24));
    enter(popover);
    ASSERT_TRUE(popover->isShown());
    EXPECT_EQ(popover->cardRect().height(), 120);
    EXPECT_LE(popover->cardRect().width(), 216);
    EXPECT_NE(popover->card()->findChild<QScrollArea*>(), nullptr);
}

TEST_F(HoverPopoverTest, HidingOrDestroyingTheTargetTakesTheCardAlong) {
    auto* tooltip =
        place(new CommonTooltip(QStringLiteral("Edit"), target()), QRect(300, 300, 40, 20));
    enter(tooltip);
    // A QPointer turns null when its widget is destroyed, which lets the test look at the card
    // after the tooltip is deleted.
    QPointer<QWidget> card = tooltip->card();
    ASSERT_TRUE(tooltip->isShown());
    tooltip->hide();
    EXPECT_TRUE(card->isHidden());
    // Deleting a child by hand also takes it off its parent's list, so the home page will not
    // delete it again.
    delete tooltip;
    EXPECT_TRUE(card.isNull());
    time_.advance(100); // nothing left to fire
}

} // namespace

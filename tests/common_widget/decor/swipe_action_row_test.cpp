/*
 * Drives two swipe rows in a real window with presses, moves and wheel events, and checks how far
 * they open, which row is recorded as open, and whether a tap reaches the content, the action or
 * neither. The callbacks of each row count into the fixture's counters. value() runs from 0 for
 * shut to 1 for open, as a fraction of the 70 px action width. The open row and the animation
 * switch are static in SwipeActionRow, so the fixture turns animations off before building rows
 * and on again once the window is gone.
 */
#include "common_widget/common_ink_well.h"
#include "common_widget/decor/swipe_action_row.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with two swipe rows whose content is a tappable well, and a plain
// label elsewhere.
class SwipeActionRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without animations value() is at its end as soon as the pointer is released, so the
        // tests can check it without waiting.
        SwipeActionRow::setAnimationsEnabled(false);
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        rowA_ = makeRow(&tapsA_, &actionsA_);
        rowB_ = makeRow(&tapsB_, &actionsB_);
        elsewhere_ = new QLabel(QStringLiteral("elsewhere"));
        elsewhere_->setFixedHeight(40);
        layout->addWidget(rowA_);
        layout->addWidget(rowB_);
        layout->addWidget(elsewhere_);
        window_->resize(400, 200);
        window_->show();
        // drag() and click() go through windowHandle(), which exists only once the window has been
        // created. A failure here makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    void TearDown() override {
        // The window owns the rows, so they go with it, before the counters their callbacks point
        // to.
        window_.reset();
        SwipeActionRow::setAnimationsEnabled(true);
    }

    SwipeActionRow* makeRow(int* taps, int* actions) {
        auto* well =
            new CommonInkWell(new QLabel(QStringLiteral("Conversation")), [taps] { ++*taps; });
        auto* row = new SwipeActionRow(
            well, [actions] { ++*actions; }, QStringLiteral("assets/svgs/archive_icon.svg"),
            QColor::fromRgba(0xFFEF4444));
        row->setFixedHeight(50);
        return row;
    }

    // Presses on the row's content, moves by `dx` in steps and releases. The
    // pointer is placed in window coordinates: the content moves under it.
    void drag(SwipeActionRow* row, int dx, QPoint from = QPoint(200, 25)) {
        QWindow* window = window_->windowHandle();
        // Mapped once, before the press: the content slides during the drag, and a position taken
        // again from it would slide too.
        const QPoint start = row->mapTo(window_.get(), from);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        const int steps = 5;
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing makes the last step exactly dx: -34 goes through -6,
            // -13, -20, -27 and -34.
            QTest::mouseMove(window, start + QPoint(dx * i / steps, 0));
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(dx, 0));
    }

    // Clicks through the window, so the press reaches whatever lies there.
    void click(QWidget* widget) {
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(window_.get(), widget->rect().center()));
    }

    std::unique_ptr<QWidget> window_;
    // These three belong to the window and are plain pointers; after a test deletes one it must
    // not use it again.
    SwipeActionRow* rowA_ = nullptr;
    SwipeActionRow* rowB_ = nullptr;
    QLabel* elsewhere_ = nullptr;
    int tapsA_ = 0, tapsB_ = 0, actionsA_ = 0, actionsB_ = 0;
};

TEST_F(SwipeActionRowTest, ReleaseOpensFromHalfTheActionWidthAndATapOnTheContentStillWorks) {
    struct Case {
        Qt::LayoutDirection direction;
        int dx;
        bool opens;
    };
    // The limit is half of 70 px and counts as open: 34 / 70 is 0.486 and 35 / 70 is 0.5. Right to
    // left, the action sits on the left, so a drag to the right opens. Dragging 200 px still ends
    // at 1.
    const Case cases[] = {
        {Qt::LeftToRight, -34, false}, // 0.49 < 0.5
        {Qt::LeftToRight, -35, true},  {Qt::LeftToRight, -200, true},
        {Qt::LeftToRight, 60, false}, // towards the trailing edge: stays shut
        {Qt::RightToLeft, 35, true},   {Qt::RightToLeft, -60, false},
    };
    for (const Case& c : cases) {
        rowA_->setLayoutDirection(c.direction);
        // The case before may have left the row open, and each drag must start from a shut one.
        rowA_->close();
        drag(rowA_, c.dx);
        EXPECT_EQ(rowA_->value(), c.opens ? 1.0 : 0.0) << c.dx << " dir " << c.direction;
        EXPECT_EQ(SwipeActionRow::openRow() == rowA_, c.opens) << c.dx;
        EXPECT_EQ(rowA_->actionPanel()->isVisible(), c.opens) << c.dx;
    }
    EXPECT_EQ(tapsA_, 0) << "a drag is not a tap on the content";

    rowA_->setLayoutDirection(Qt::LeftToRight);
    rowA_->close();
    click(rowA_->child());
    EXPECT_EQ(tapsA_, 1);
}

TEST_F(SwipeActionRowTest, DragFollowsThePointerAndShowsThePanelAtTheTrailingEdge) {
    QWindow* window = window_->windowHandle();
    const QPoint start = rowA_->mapTo(window_.get(), QPoint(200, 25));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start - QPoint(14, 0));
    QTest::mouseMove(window, start - QPoint(28, 0));
    // The value counts from the press, including the first 14 px: 28 / 70 is 0.4. The content has
    // moved by the same 28 px, and since 0.4 is below half, the release below shuts the row.
    EXPECT_DOUBLE_EQ(rowA_->value(), 28.0 / 70);
    EXPECT_EQ(rowA_->child()->x(), -28);
    EXPECT_TRUE(rowA_->actionPanel()->isVisible());
    EXPECT_EQ(rowA_->actionPanel()->geometry(), QRect(rowA_->width() - 70, 0, 70, 50));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(28, 0));
    EXPECT_EQ(rowA_->value(), 0.0);
    EXPECT_FALSE(rowA_->actionPanel()->isVisible());
}

TEST_F(SwipeActionRowTest, OpenRowIgnoresContentTapsAndClosesOnAnyTapButItsAction) {
    drag(rowA_, -70);
    ASSERT_EQ(SwipeActionRow::openRow(), rowA_);
    // The content lies 70 px to the left while the row is open; click() maps its centre at this
    // moment, so the press lands on the moved content and not on the panel.
    click(rowA_->child());
    EXPECT_EQ(tapsA_, 0);
    EXPECT_EQ(rowA_->value(), 0.0);
    EXPECT_EQ(SwipeActionRow::openRow(), nullptr);

    drag(rowA_, -70);
    click(elsewhere_);
    EXPECT_EQ(rowA_->value(), 0.0) << "a tap outside closes it";
    EXPECT_EQ(SwipeActionRow::openRow(), nullptr);

    drag(rowA_, -70);
    click(rowA_->actionPanel());
    EXPECT_EQ(actionsA_, 1);
    EXPECT_EQ(rowA_->value(), 0.0) << "the action closes the row first";
    EXPECT_EQ(tapsA_, 0);
}

TEST_F(SwipeActionRowTest, OpeningAnotherRowClosesTheFirstWhoseActionThenDoesNothing) {
    drag(rowA_, -70);
    ASSERT_EQ(SwipeActionRow::openRow(), rowA_);
    // Let A's close slide, so its panel is still on screen when tapped.
    SwipeActionRow::setAnimationsEnabled(true);
    drag(rowB_, -70);
    EXPECT_EQ(SwipeActionRow::openRow(), rowB_);
    // A is still sliding, so only its target is 0 yet, although the record already names B.
    EXPECT_EQ(rowA_->targetValue(), 0.0);
    ASSERT_TRUE(rowA_->actionPanel()->isVisible());
    click(rowA_->actionPanel());
    EXPECT_EQ(actionsA_, 0);

    // The tap on A's panel was a tap outside B and closed it, so B is opened again before it is
    // deleted.
    rowB_->open();
    ASSERT_EQ(SwipeActionRow::openRow(), rowB_);
    delete rowB_;
    EXPECT_EQ(SwipeActionRow::openRow(), nullptr) << "a dying open row clears the record";
}

TEST_F(SwipeActionRowTest, HorizontalTrackpadSwipeOpensAndVerticalScrollPassesBy) {
    auto wheel = [](QWidget* target, QPoint pixels, Qt::ScrollPhase phase) {
        const QPointF pos = target->rect().center();
        QWheelEvent event(pos, target->mapToGlobal(pos), pixels, pixels, Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    QWidget* target = rowA_->child();
    wheel(target, {}, Qt::ScrollBegin);
    // The first update settles the direction until ScrollEnd. The -60 that follows would be 0.86
    // of the width, enough to open the row, yet it must be ignored.
    wheel(target, QPoint(0, -30), Qt::ScrollUpdate);
    wheel(target, QPoint(-60, 0), Qt::ScrollUpdate);
    wheel(target, {}, Qt::ScrollEnd);
    EXPECT_EQ(rowA_->value(), 0.0) << "a swipe that starts vertical is the list's";

    wheel(target, {}, Qt::ScrollBegin);
    wheel(target, QPoint(-20, 2), Qt::ScrollUpdate);
    wheel(target, QPoint(-20, 0), Qt::ScrollUpdate);
    // The two steps add up to 40 of 70 px, or 0.57. The small vertical part of the first does not
    // matter, and being past half, the row opens when the scroll ends.
    EXPECT_NEAR(rowA_->value(), 40.0 / 70, 1e-9);
    wheel(target, {}, Qt::ScrollEnd);
    EXPECT_EQ(rowA_->value(), 1.0);
    EXPECT_EQ(SwipeActionRow::openRow(), rowA_);

    // A tilt-wheel step has no phases: each step is a whole swipe.
    wheel(target, QPoint(40, 0), Qt::NoScrollPhase);
    // From fully open, 40 px back leaves 30 of 70, or 0.43, which is below half, so the row shuts.
    EXPECT_EQ(rowA_->value(), 0.0);
}

} // namespace

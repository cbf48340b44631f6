/*
 * Checks the small building blocks of the deposit screens in a bare Navigator, without providers
 * or backend: the geometry of a label and value line, the busy row action, the back control and
 * the side sheet. SetUp shows a plain label as the home route, and the tests use it as parent or
 * as the place to open from. Animations are off, so route changes can be checked right after the
 * call that makes them.
 */
#include "features/deposit/presentation/offered/deposit_detail_line.h"
#include "features/deposit/presentation/offered/deposit_flow_top_bar.h"
#include "features/deposit/presentation/offered/deposit_row_action_button.h"
#include "features/deposit/presentation/widgets/deposit_sheet.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/side_sheet_route.h"
#include "shared/side_sheet/sheet_insets.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DepositFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any route exists, as the tests read canPop() straight after a push or a
        // click.
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        // The sheet test counts on this width being treated as a desktop window.
        navigator->resize(1280, 800);
        home = new QLabel(QStringLiteral("home"));
        navigator->setHome(home);
        navigator->show();
    }

    std::unique_ptr<Navigator> navigator;
    QLabel* home = nullptr;
};

} // namespace

TEST_F(DepositFrameTest, ADetailLineKeepsTheLabelLeftAndTheValueInTheRightHalf) {
    // A null shown text means that only the geometry of that row is checked.
    const struct {
        const char* value;
        const char* shown;
        bool wraps;
    } cases[] = {
        {"", "-", false},
        {"12,000 Ks", "12,000 Ks", false},
        {"A reject reason long enough that it cannot sit on one line of half the row", nullptr,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The line lives on the stack with home as parent. It is destroyed at the end of each
        // round, before home, so the parent does not delete it a second time.
        DepositDetailLine line(QStringLiteral("Reject Reason"), QString::fromUtf8(c.value), home);
        line.resize(408, line.heightForWidth(408));
        line.show();
        // The value starts at 408 - half, so the gap lies between the halves, along with the odd
        // pixel if the division leaves one.
        const int half = (408 - DepositDetailLine::gap) / 2;
        EXPECT_EQ(line.labelText()->geometry(), QRect(0, 0, half, line.labelText()->height()));
        if (c.shown) {
            EXPECT_EQ(line.valueText()->text(), QString::fromUtf8(c.shown));
        }
        const QRect value = line.valueText()->geometry();
        EXPECT_EQ(value.left(), 408 - half) << "starts at the right half";
        EXPECT_LE(value.width(), half);
        // The label fits on one line, so a value taller than the label must have wrapped.
        EXPECT_EQ(value.height() > line.labelText()->height(), c.wraps);
        EXPECT_TRUE(line.valueText()->alignment() & Qt::AlignRight);
    }
}

TEST_F(DepositFrameTest, ABusyRowActionIgnoresTaps) {
    int taps = 0;
    DepositRowActionButton button(
        QStringLiteral("assets/svgs/chevron_right_icon.svg"), QStringLiteral("View Detail"),
        [&] { ++taps; }, true, home);
    button.show();
    EXPECT_EQ(button.size(), QSize(30, 28));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 0);
    // The tap made while busy is dropped, not queued: the two clicks after this line bring the
    // count to 2, not 3.
    button.setBusy(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 2);
    DepositRowActionButton idle(QStringLiteral("assets/svgs/chevron_right_icon.svg"),
                                QStringLiteral("Download Receipt"), {}, false, home);
    QTest::mouseClick(&idle, Qt::LeftButton); // no action: nothing happens
}

TEST_F(DepositFrameTest, BackPopsOnlyWhenThereIsARouteToPop) {
    auto* onlyBar = new DepositFlowTopBar(QStringLiteral("Top-up"), home);
    onlyBar->show();
    // On the home route, going back does nothing and leaves home in place.
    onlyBar->goBack();
    EXPECT_FALSE(navigator->canPop());
    EXPECT_EQ(qobject_cast<PageRoute*>(navigator->currentRoute())->page(), home);

    auto* page = new QWidget;
    // The bar is built before its page is pushed, so it cannot find the navigator in its
    // constructor.
    auto* bar = new DepositFlowTopBar(QStringLiteral("Top-up"), page);
    navigator->push(new PageRoute(page));
    ASSERT_TRUE(navigator->canPop());
    QTest::mouseClick(bar->backControl(), Qt::LeftButton);
    EXPECT_FALSE(navigator->canPop());
}

TEST_F(DepositFrameTest, TheSheetOpensFromTheRightOnADesktopWindowAndClosesWithItsControl) {
    auto* sheet = new DepositSheet(QStringLiteral("Top-up Requests"), new QLabel("rows"));
    // Keeps hold of the task returned by open(), which finishes when the sheet is closed.
    TaskResult<void> open(DepositSheet::open(home, sheet));
    ASSERT_TRUE(navigator->canPop());
    auto* route = qobject_cast<SideSheetRoute*>(navigator->currentRoute());
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->content()->findChild<SheetInsets*>()->width(), 497);
    sheet->closeButton()->click();
    // The task is completed through the event loop, so the test spins it for up to 2,000 ms.
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return open.isDone(); }, 2000));
    EXPECT_FALSE(navigator->canPop());
}

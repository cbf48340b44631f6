/*
 * Drives sheets that slide in from the right over a navigator's page and checks how each one ends.
 * showRightSideSheet() pushes a route and returns a task, which a TaskResult holds so that a test
 * can see whether it has completed and with what value. A button's pop carries a value, whereas a
 * click beside the sheet, Escape or a replacement leaves the result invalid. The later tests cover
 * the back header, the listener that reports when its page is uncovered again, and the keyboard
 * focus around a sheet. Stack depth counts the home page, so one open sheet means a depth of 2.
 */
#include "common_widget/scaffold/right_side_sheet_route.h"
#include "common_widget/scaffold/route_reveal_listener.h"
#include "common_widget/scaffold/side_sheet_back_header.h"

#include "common_widget/common_ink_well.h"
#include "core/session/app_keys.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "shared/side_sheet/app_side_sheet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A sheet of a fixed size with a button that pops it with `value`.
QWidget* sheet(const QVariant& value, QSize size = QSize(360, 500)) {
    auto* body = new QWidget;
    body->setFixedSize(size);
    auto* layout = new QVBoxLayout(body);
    auto* done = new QPushButton(QStringLiteral("Done"), body);
    done->setObjectName(QStringLiteral("done"));
    layout->addWidget(done);
    // The navigator is looked up at the click, not here, because the sheet is built before it is
    // placed in one. The value is captured by copy and outlives the caller's argument.
    QObject::connect(done, &QPushButton::clicked, done,
                     [done, value] { Navigator::of(done)->pop(value); });
    return body;
}

// Exposes where the route puts its sheet mid-transition.
class ProbeRoute : public RightSideSheetRoute {
public:
    using RightSideSheetRoute::RightSideSheetRoute;
    QRect at(const QRect& area, qreal progress) const { return contentGeometry(area, progress); }
};

class RightSideSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without animations a push or pop finishes within the call, which lets the tests check
        // depth and results on the next line. The switch is static and not tied to this navigator,
        // so it is set before one is created.
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1200, 800);
        home_ = new QLabel(QStringLiteral("home"));
        navigator_->setHome(home_);
        navigator_->addObserver(&appRouteObserver());
        navigator_->show();
    }

    // Null when the current route is of another kind, such as the home page; the two helpers below
    // dereference it and need a sheet on top.
    RightSideSheetRoute* top() const {
        return qobject_cast<RightSideSheetRoute*>(navigator_->currentRoute());
    }
    // The point (10, 10) is well clear of the sheet: one of 360 x 500 in the 1200 x 800 navigator
    // starts at x = 840, y = 150.
    void clickDimmedPage() { QTest::mouseClick(top()->view(), Qt::LeftButton, {}, QPoint(10, 10)); }
    // Finds only buttons made by sheet(), by object name; for other content it returns null.
    QPushButton* doneButton() const {
        return top()->content()->findChild<QPushButton*>(QStringLiteral("done"));
    }

    std::unique_ptr<Navigator> navigator_;
    QLabel* home_ = nullptr;
};

} // namespace

TEST_F(RightSideSheetTest, TheSheetSitsAtTheRightEdgeAndCompletesWithItsValue) {
    TaskResult<QVariant> result(showRightSideSheet(sheet(QStringLiteral("picked")), home_));
    RightSideSheetRoute* route = top();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->transitionDuration(), 250);
    // rgba() packs alpha first, so this is black with alpha 0x8A, 138 of 255, which lets the page
    // show through.
    EXPECT_EQ(route->barrierColor().rgba(), 0x8A000000u);
    EXPECT_TRUE(home_->isVisible()) << "the page stays visible under the dimming";

    const QRect placed = route->content()->geometry();
    EXPECT_EQ(placed.size(), QSize(360, 500)) << "the sheet keeps its own size";
    // QRect::right() is left + width - 1, hence 1199 for a navigator 1200 wide. The top follows
    // from centring: (800 - 500) / 2 = 150.
    EXPECT_EQ(placed.right(), navigator_->width() - 1);
    EXPECT_EQ(placed.top(), 150) << "vertically centred";

    QTest::mouseClick(doneButton(), Qt::LeftButton);
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(sheetResult<QString>(result.get()), QStringLiteral("picked"));
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(RightSideSheetTest, SlidesInByOneFullSheetWidth) {
    // The geometry is computed for a given area and progress, so the route is never pushed. A 300
    // px sheet in a 1000 px area moves from x = 1000 to x = 700, and at half progress it is at
    // 1000 - 150 = 850.
    ProbeRoute route(sheet(QVariant(), QSize(300, 400)));
    const QRect area(0, 0, 1000, 600);
    EXPECT_EQ(route.at(area, 0).left(), 1000) << "fully off screen";
    EXPECT_EQ(route.at(area, 0.5).left(), 850);
    EXPECT_EQ(route.at(area, 1).right(), 999);
    // A sheet larger than the window is bounded by it.
    ProbeRoute big(sheet(QVariant(), QSize(1400, 900)));
    EXPECT_EQ(big.at(area, 1), area);
}

TEST_F(RightSideSheetTest, ATapOnTheDimmedPageOrEscapeClosesUnlessTheSheetRefuses) {
    TaskResult<QVariant> tapped(showRightSideSheet(sheet(QVariant()), home_));
    clickDimmedPage();
    ASSERT_TRUE(tapped.isDone());
    // An invalid QVariant is how a caller tells a dismissed sheet from one that returned a value.
    EXPECT_FALSE(tapped.get().isValid());

    TaskResult<QVariant> escaped(showRightSideSheet(sheet(QVariant()), home_));
    QTest::keyClick(navigator_.get(), Qt::Key_Escape);
    EXPECT_TRUE(escaped.isDone());

    TaskResult<QVariant> guarded(showRightSideSheet(sheet(QVariant()), home_));
    bool asked = false;
    // The guard answers whether the sheet may close. Returning false must hold against both the
    // click and Escape, so the task stays pending and the depth stays 2.
    top()->setPopGuard([&asked] {
        asked = true;
        return false;
    });
    clickDimmedPage();
    QTest::keyClick(navigator_.get(), Qt::Key_Escape);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(guarded.isDone());
    EXPECT_EQ(navigator_->depth(), 2);

    // A tap inside the sheet is the sheet's own.
    QTest::mouseClick(top()->content(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(navigator_->depth(), 2);
}

TEST_F(RightSideSheetTest, ReplaceKeepsOneSheetOnTheStack) {
    TaskResult<QVariant> first(showRightSideSheet(sheet(QVariant()), home_));
    // The last argument asks for replacement, and the context is the first sheet's own content, as
    // when one sheet leads to the next. The first task must complete here, or whoever awaits it
    // would wait for a sheet that no longer exists.
    TaskResult<QVariant> second(
        showRightSideSheet(sheet(QStringLiteral("b")), top()->content(), true));
    EXPECT_EQ(navigator_->depth(), 2);
    ASSERT_TRUE(first.isDone());
    EXPECT_FALSE(first.get().isValid()) << "the replaced sheet completes without a value";
    QTest::mouseClick(doneButton(), Qt::LeftButton);
    ASSERT_TRUE(second.isDone());
    EXPECT_EQ(sheetResult<QString>(second.get()), QStringLiteral("b"));

    // Nothing above the home page to replace: the sheet is pushed, never made the home.
    TaskResult<QVariant> pushed(showRightSideSheet(sheet(QVariant()), home_, true));
    EXPECT_EQ(navigator_->depth(), 2);
    // The bottom route is still not a sheet, so the home page was kept even though replacement was
    // asked for.
    EXPECT_EQ(qobject_cast<RightSideSheetRoute*>(navigator_->routes().first()), nullptr);
    clickDimmedPage();
    EXPECT_TRUE(pushed.isDone());
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(RightSideSheetTest, WithoutANavigatorTheSheetIsDroppedAndTheResultIsEmpty) {
    // This widget has no navigator above it. The task still has to finish at once, since nothing
    // could ever pop the sheet.
    QWidget loose;
    TaskResult<QVariant> result(showRightSideSheet(sheet(QVariant()), &loose));
    ASSERT_TRUE(result.isDone());
    EXPECT_FALSE(result.get().isValid());
}

TEST_F(RightSideSheetTest, TheBackHeaderPopsTheSheetOrCallsItsOwnAction) {
    auto* header = new SideSheetBackHeader(QStringLiteral("Members"));
    TaskResult<QVariant> result(showRightSideSheet(header, home_));
    EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("Members"));
    EXPECT_TRUE(header->titleLabel()->isVisible());
    QTest::mouseClick(header->backButton(), Qt::LeftButton);
    EXPECT_TRUE(result.isDone());

    // This header is in no navigator, so the only effect its button can have is the callback,
    // counted here.
    int backs = 0;
    SideSheetBackHeader own(
        QString(), [&backs] { ++backs; }, new QLabel(QStringLiteral("3")));
    own.show();
    EXPECT_LT(own.backButton()->x(), 20) << "without a title the chevron stays at the start";
    QTest::mouseClick(own.backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}

TEST_F(RightSideSheetTest, TheRevealListenerFiresWhenWhatCoveredItsPageCloses) {
    int reveals = 0;
    auto* listener =
        new RouteRevealListener(new QLabel(QStringLiteral("chat")), [&reveals] { ++reveals; });
    navigator_->push(new PageRoute(listener, QStringLiteral("/chat")));
    // Pending events are delivered before the listener is asked for its route, and opening the
    // page must not count as a reveal.
    QCoreApplication::processEvents();
    EXPECT_EQ(listener->route(), navigator_->currentRoute());
    EXPECT_EQ(reveals, 0);

    // Within this test the local hides the sheetResult<>() helper used above. It also keeps the
    // task alive while the sheet is open.
    TaskResult<QVariant> sheetResult(showRightSideSheet(sheet(QVariant()), listener));
    QTest::mouseClick(doneButton(), Qt::LeftButton);
    EXPECT_EQ(reveals, 1);

    // A full page covers the listener just as a sheet does, and its pop brings the count from 1 to
    // 2.
    navigator_->push(new PageRoute(new QLabel(QStringLiteral("profile"))));
    navigator_->pop();
    EXPECT_EQ(reveals, 2);

    // Its own page leaving is not a reveal.
    navigator_->pop();
    EXPECT_EQ(reveals, 2);
}

// Keyboard users: a sheet opens at its first field, and Escape pressed where the focus is
// closes the topmost sheet (also the app's sheets a click beside them does not close) and
// gives the focus back to the control that opened it.
TEST_F(RightSideSheetTest, SheetsOpenAtTheirFirstFieldAndEscapeClosesThemBackToTheOpener) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* opener = new QPushButton(QStringLiteral("Open"));
    layout->addWidget(opener);
    navigator_->push(new PageRoute(page));
    navigator_->activateWindow();
    // Keyboard focus exists only in an active window; without this wait the focus checks below
    // would fail for reasons unrelated to the sheets.
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigator_.get()));
    opener->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(opener->hasFocus());

    // The Close button comes first in the column, so taking the first focusable widget would give
    // the wrong answer. Only the first of the two line edits is named, which tells it apart from
    // the second.
    auto form = [] {
        auto* body = new QWidget;
        body->setFixedSize(360, 400);
        auto* column = new QVBoxLayout(body);
        column->addWidget(new QPushButton(QStringLiteral("Close")));
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("firstField"));
        column->addWidget(field);
        column->addWidget(new QLineEdit);
        return body;
    };
    // Each case opens the same form by a different entry point. All must share one contract: a
    // route is pushed, the first field gets the focus, and Escape undoes both.
    struct Case {
        const char* name;
        std::function<QCoro::Task<QVariant>(QWidget* content)> open;
    } cases[] = {
        {"route", [page](QWidget* content) { return showRightSideSheet(content, page); }},
        {"app right sheet",
         [page](QWidget* content) { return AppSideSheet::right(page, content, 360); }},
        {"app bottom sheet",
         [page](QWidget* content) { return AppSideSheet::bottom(page, content); }},
    };
    for (const Case& c : cases) {
        // Read anew for each case: the home page and the opener's page make 2, the sheet makes 3,
        // and Escape must return to 2.
        const int depth = navigator_->depth();
        QWidget* content = form();
        TaskResult<QVariant> result(c.open(content));
        ASSERT_EQ(navigator_->depth(), depth + 1) << c.name;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << c.name;
        EXPECT_EQ(focus->objectName(), QStringLiteral("firstField")) << c.name;

        // The key goes to the focused line edit and not to the navigator, so this also proves that
        // a text field does not keep Escape for itself.
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(result.isDone()) << c.name;
        EXPECT_EQ(navigator_->depth(), depth) << c.name;
        // The restored focus is the next case's starting point too, as the opener is focused only
        // once, before the loop.
        EXPECT_EQ(QApplication::focusWidget(), opener) << c.name;
    }
}

/*
 * Drives pagePusher against a real Navigator and compares the names of the pages left on its
 * stack, bottom first. Each page carries its name as its object name, which is how a route is
 * recognised later. The cases cover the replace and clear options, the callback's timing, a widget
 * outside any navigator, and isPushedRoute.
 */
#include "utils/layout/page_pusher.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/route.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

QWidget* page(const char* name) {
    auto* label = new QLabel(QString::fromLatin1(name));
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QString pageName(Route* route) {
    // A null route, another kind of route or a route without a page gives an empty name, so it
    // still shows up as an entry in stack().
    auto* pageRoute = qobject_cast<PageRoute*>(route);
    return pageRoute && pageRoute->page() ? pageRoute->page()->objectName() : QString();
}

class PagePusherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests read the stack straight after each call without running the event loop. The
        // switch is static, so it is not tied to this fixture's navigator.
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        navigator_->setHome(page("home"));
        navigator_->show();
    }

    QStringList stack() const {
        QStringList names;
        for (Route* route : navigator_->routes()) {
            names << pageName(route);
        }
        return names;
    }

    // Needs the current route to be a PageRoute, since the cast result is used unchecked.
    QWidget* top() const { return qobject_cast<PageRoute*>(navigator_->currentRoute())->page(); }

    std::unique_ptr<Navigator> navigator_;
};

TEST_F(PagePusherTest, PushesReplacesOrLeavesThePageAlone) {
    QWidget* home = top();
    pagePusher(home, page("a"));
    pagePusher(top(), page("b"));
    EXPECT_EQ(stack(), (QStringList{"home", "a", "b"}));

    pagePusher(top(), page("c"), {.pushAndReplace = true});
    EXPECT_EQ(stack(), (QStringList{"home", "a", "c"})) << "the top is gone, the one below stays";

    pagePusher(top(), page("d"), {.removeBackStacks = true});
    EXPECT_EQ(stack(), (QStringList{"d"})) << "even the home route goes";

    pagePusher(top(), page("e"));
    // With both options set, clearing wins: replacing alone would have left "d" below "f".
    pagePusher(top(), page("f"), {.pushAndReplace = true, .removeBackStacks = true});
    EXPECT_EQ(stack(), (QStringList{"f"}));
}

TEST_F(PagePusherTest, CallbackRunsRightAwayNotWhenThePageCloses) {
    int calls = 0;
    pagePusher(top(), page("a"), {.callback = [&] {
                   ++calls;
                   EXPECT_EQ(navigator_->depth(), 2) << "after the request";
               }});
    EXPECT_EQ(calls, 1);
    navigator_->pop();
    EXPECT_EQ(calls, 1);
}

TEST_F(PagePusherTest, WithoutANavigatorThePageIsDroppedAndNothingIsCalled) {
    QWidget outside;
    bool called = false;
    // The QPointer turns null when the page is destroyed, so the check below proves that
    // pagePusher deletes a page it cannot place before it returns.
    QPointer<QWidget> orphan = page("orphan");
    pagePusher(&outside, orphan, {.callback = [&] { called = true; }});
    EXPECT_TRUE(orphan.isNull());
    EXPECT_FALSE(called);
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(PagePusherTest, IsPushedRouteOnlyAboveTheFirstRoute) {
    QWidget* home = top();
    auto* deep = new QWidget(home);
    EXPECT_FALSE(isPushedRoute(deep));
    pagePusher(home, page("a"));
    // top() is now page "a", so this widget sits above the home route, unlike `deep`.
    auto* inPage = new QWidget(top());
    EXPECT_TRUE(isPushedRoute(inPage));
    EXPECT_TRUE(isPushedRoute(top()));
    QWidget outside;
    EXPECT_FALSE(isPushedRoute(&outside));
    EXPECT_FALSE(isPushedRoute(nullptr));
}

} // namespace

/*
 * Exercises the session scope's lifecycle, reset and keep-alive behaviour on a live Qt event loop,
 * plus a table of language codes and flag assets. The fixture installs a new preferences store as
 * the process-wide instance before the test body, because the scope writes its foreground flag
 * there and the tests read it back. Disposal is observed through counters bumped in onDispose
 * callbacks, which show when a container let go of a value as well as whether it did.
 */
#include "core/lifecycle/app_resumed_provider.h"
#include "core/session/app_keys.h"
#include "core/session/app_session_scope.h"
#include "core/session/route_builder_extension.h"
#include "core/session/session_scope_controller.h"
#include "core/session/warm_cache_ref.h"
#include "my_app.h"
#include "root_screen.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider.h"
#include "framework/state/provider_container.h"

#include "test_dirs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Outlives the containers and the fixture, so SetUp zeroes it; otherwise a disposal from an
// earlier test would be counted again.
int disposedCount = 0;

// A session-scoped value that counts its disposals.
inline const Provider<int> sessionCounterProvider(
    [](Ref& ref) {
        // Registered while the value is built, so a container that has not read this provider adds
        // nothing to the count.
        ref.onDispose([] { ++disposedCount; });
        return 1;
    },
    {.name = "sessionCounter"});

class SessionScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        prefs_ = std::make_shared<SharedPrefUtils>(dirs_.filePath("prefs.json"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a store
        // that failed to load.
        ASSERT_TRUE(runTask(prefs_->init()).has_value());
        SharedPrefUtils::setInstance(prefs_);
        disposedCount = 0;
    }
    void TearDown() override { SharedPrefUtils::setInstance(nullptr); }

    // deleteLater() just queues an event, so deferred deletes are delivered explicitly before the
    // other pending events. Three rounds let work posted by one round run in the next.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(0);
        }
    }

    // Declared before prefs_ and so destroyed after it: the store goes first, then the directory
    // object its path came from.
    TestDirs dirs_;
    std::shared_ptr<SharedPrefUtils> prefs_;
};

} // namespace

TEST_F(SessionScopeTest, ForegroundStateStartsTrueAndFollowsTheLifecycle) {
    AppSessionScope scope;
    EXPECT_EQ(prefs_->getString("app_foreground"), QStringLiteral("true"));
    EXPECT_TRUE(scope.container()->read(appResumedProvider).state());

    // Emitted by hand, so the listeners react without a real window losing focus.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(scope.container()->read(appResumedProvider).state());
    EXPECT_EQ(prefs_->getString("app_foreground"), QStringLiteral("false"));

    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(scope.container()->read(appResumedProvider).state());
    EXPECT_EQ(prefs_->getString("app_foreground"), QStringLiteral("true"));
}

TEST_F(SessionScopeTest, ResetClosesTransientRoutesAndDisposesTheOldContainerAfterwards) {
    EXPECT_EQ(currentSessionContainer(), nullptr);
    // On the heap because the test deletes the scope itself to see the current container vanish.
    auto* scope = new AppSessionScope;
    auto* app = new MyApp(scope);
    scope->setChild(app);
    scope->resize(1280, 800);
    scope->show();

    Navigator* navigator = navigatorKey.currentState();
    ASSERT_EQ(navigator, app->navigator());
    auto* root = navigator->findChild<RootScreen*>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->shown(), RootScreen::Shown::Login);

    ProviderContainer* before = currentSessionContainer();
    ASSERT_EQ(before, scope->container());
    // Reading builds the value in the old container; without it there would be nothing to dispose
    // later.
    EXPECT_EQ(before->read(sessionCounterProvider), 1);

    navigator->push(new PageRoute(new QLabel("one")));
    navigator->push(new PageRoute(new QLabel("two")));
    navigator->push(new DialogRoute(new QLabel("dialog")));
    // The root page plus the three pushed routes.
    ASSERT_EQ(navigator->depth(), 4);

    scope->container()->read(sessionScopeControllerProvider)->reset();
    EXPECT_EQ(navigator->depth(), 1);
    ProviderContainer* after = currentSessionContainer();
    EXPECT_NE(after, before);
    // The old container is still alive until the views have moved on.
    EXPECT_EQ(disposedCount, 0);
    settle();
    EXPECT_EQ(disposedCount, 1);
    // The new container starts empty: the value was not carried over, and nothing has read it
    // there yet.
    EXPECT_EQ(after->exists(sessionCounterProvider), false);
    EXPECT_EQ(root->shown(), RootScreen::Shown::Login);

    delete scope;
    EXPECT_EQ(currentSessionContainer(), nullptr);
    // A reset without a scope changes nothing.
    GlobalKeySessionScopeController().reset();
}

TEST_F(SessionScopeTest, KeepAliveForHoldsAnAutoDisposeProviderForItsDuration) {
    VirtualTimeSource time(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
    static int warmDisposed = 0;
    warmDisposed = 0;
    static const Provider<int> warmProvider(
        [](Ref& ref) {
            // The 30,000 ms count from the build of the value, not from the loss of its last
            // listener.
            keepAliveFor(ref, 30'000);
            ref.onDispose([] { ++warmDisposed; });
            return 7;
        },
        {.name = "warm", .autoDispose = true});
    ProviderContainer container(&time);
    {
        // The subscription ends with this block, so from here on the keep-alive alone holds the
        // value.
        auto sub = container.listen(warmProvider, [](int) {});
    }
    time.advance(10'000);
    EXPECT_TRUE(container.exists(warmProvider));
    EXPECT_EQ(warmDisposed, 0);
    time.advance(20'000);
    // Moves no time, so the total stays at 10,000 + 20,000 = 30,000 ms, but gives the clock one
    // more turn before the check.
    time.advance(0);
    EXPECT_FALSE(container.exists(warmProvider));
    EXPECT_EQ(warmDisposed, 1);
}

TEST(MySvgs, FlagForLanguageCode) {
    struct Case {
        const char* code;
        const char* asset;
    };
    // Mixes script and region suffixes, both separators and upper case; "en_US" and the empty code
    // share the international flag.
    const Case cases[] = {
        {"zh-Hant", "assets/svgs/flag_china.svg"},  {"MM", "assets/svgs/flag_myanmar.svg"},
        {"my", "assets/svgs/flag_myanmar.svg"},     {"en_US", "assets/svgs/flag_international.svg"},
        {"ja", "assets/svgs/flag_japan.svg"},       {"ko_KR", "assets/svgs/flag_korea.svg"},
        {"th", "assets/svgs/flag_thailand.svg"},    {"hi-IN", "assets/svgs/flag_india.svg"},
        {"", "assets/svgs/flag_international.svg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MySvgs::flagForLanguageCode(QString::fromLatin1(c.code)),
                  QString::fromLatin1(c.asset))
            << c.code;
    }
}

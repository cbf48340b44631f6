/*
 * Starts the whole app in a main window over a preferences file of its own, then checks the first
 * screen, the size limits and the stored foreground flag.
 */
#include "app/main.h"
#include "app_host_view.h"
#include "core/session/app_keys.h"
#include "main_window.h"
#include "root_screen.h"
#include "utils/shared_pref_utils.h"

#include "framework/navigation/navigator.h"

#include "test_dirs.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(StartUp, OpensSignedOutOnTheSignInScreenWithTheWindowLimits) {
    TestDirs dirs;
    SharedPrefUtils::setInstance(std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json")));
    MainWindow window;
    appMain(window.hostView(), window.hostView()->messenger());
    window.show();

    // The navigator may appear some event loop turns after appMain returns, so wait for it before
    // searching below it.
    ASSERT_TRUE(QTest::qWaitFor([] { return navigatorKey.currentState() != nullptr; }, 10000));
    auto* root = navigatorKey.currentState()->findChild<RootScreen*>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->shown(), RootScreen::Shown::Login);
    EXPECT_EQ(window.minimumSize(), QSize(1280, 800));
    EXPECT_EQ(window.maximumSize(), QSize(6000, 6000));
    EXPECT_EQ(SharedPrefUtils::instance()->getString("app_foreground"), QStringLiteral("true"));
    SharedPrefUtils::setInstance(nullptr);
}

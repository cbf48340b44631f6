/*
 * Gives each member test a real 1280 by 800 window with a "home" label to build on.
 */
#include "member_widgets_fixture.h"

#include "core/session/app_keys.h"

void MemberWidgetsTest::SetUp() {
    MemberConversationTest::SetUp();
    Navigator::setAnimationsEnabled(false);
    navigator = std::make_unique<Navigator>();
    navigator->resize(1280, 800);
    home = new QLabel(QStringLiteral("home"));
    navigator->setHome(home);
    navigator->show();
    navigatorKey.attach(navigator.get());
}

void MemberWidgetsTest::TearDown() {
    // The key lets go before the navigator it points to is destroyed.
    navigatorKey.attach(nullptr);
    navigator.reset();
    MemberConversationTest::TearDown();
}

/*
 * Puts a navigator with an empty home page on screen for the quick creation tests and keeps it
 * attached to the shared navigatorKey while the screen lives.
 */
#include "quick_create_screen.h"

#include "core/session/app_keys.h"

QuickCreateScreen::QuickCreateScreen(int width) {
    Navigator::setAnimationsEnabled(false);
    roster.members = sampleRoster();
    navigator = std::make_unique<Navigator>();
    navigator->resize(width, 800);
    home = new QWidget;
    navigator->setHome(home);
    navigator->show();
    navigatorKey.attach(navigator.get());
}

QuickCreateScreen::~QuickCreateScreen() {
    // Detached first, so the key does not keep pointing at a deleted navigator.
    navigatorKey.attach(nullptr);
    navigator.reset();
}

QList<CompanyMember> QuickCreateScreen::sampleRoster() {
    return {quickMember("m1", "Aye Aye Khaing", QString("aye@shwepyi.mm")),
            quickMember("m2", "John Zaw", QString("john.zaw@shwepyi.mm")),
            quickMember("m3", "Johnny Htet"),
            quickMember("m4", "Min Thu", QString("min.thu@shwepyi.mm")),
            quickMember("m5", "ဇော်ဇော်", QString("zawzaw@shwepyi.mm"))};
}

void QuickCreateScreen::settleShown() {
    // Time is advanced again after the drain, for callbacks the drained work may have scheduled.
    h.time.advance(0);
    drain();
    h.time.advance(0);
}

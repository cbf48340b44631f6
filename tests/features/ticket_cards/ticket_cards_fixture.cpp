/*
 * Builds the unanimated navigator window that the ticket card tests open sheets in, and switches
 * the global theme for a scope.
 */
#include "ticket_cards_fixture.h"

#include "core/session/app_keys.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/theme_controller.h"

#include <QTest>

bool waitFor(const std::function<bool()>& done, int maxWaitMs) {
    return QTest::qWaitFor(done, maxWaitMs);
}

TicketCardsScreen::TicketCardsScreen(int width) {
    Navigator::setAnimationsEnabled(false);
    navigator = std::make_unique<Navigator>();
    navigator->resize(width, 800);
    // The application scope: sheets are made before the navigator takes them in.
    language = new AppLocalizationsScope(navigator.get());
    home = new QWidget;
    navigator->setHome(home);
    navigator->show();
    navigatorKey.attach(navigator.get());
}

TicketCardsScreen::~TicketCardsScreen() {
    // Detaches the shared key while the navigator still exists, so it is not left pointing at a
    // destroyed window.
    navigatorKey.attach(nullptr);
    navigator.reset();
}

void TicketCardsScreen::useMyanmar() {
    language->setLocale(AppLocale::myanmar());
}

ThemeFor::ThemeFor(bool dark) {
    ThemeController::instance().setThemeMode(dark ? AppThemeMode::dark : AppThemeMode::light);
}

ThemeFor::~ThemeFor() {
    // Sets light whatever was active before, so a nested scope does not bring back an outer dark
    // one.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

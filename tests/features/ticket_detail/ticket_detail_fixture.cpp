/*
 * Gives a test a shown navigator window with a home page to hold its widgets, and reads the JSON
 * records used as test data. The window is attached to the shared navigatorKey for as long as the
 * screen lives.
 */
#include "ticket_detail_fixture.h"

#include "core/session/app_keys.h"
#include "features/request_ticket/data/models/work_request_detail_model.h"
#include "json_fixture.h"
#include "l10n/app_localizations_scope.h"
#include "test_env_path.h"

#include <QApplication>
#include <QJsonObject>
#include <QVBoxLayout>

TicketDetailScreen::TicketDetailScreen(int width, std::vector<ProviderOverride> overrides)
    : container(std::move(overrides)) {
    Navigator::setAnimationsEnabled(false);
    navigator = std::make_unique<Navigator>();
    navigator->resize(width, 900);
    language = new AppLocalizationsScope(navigator.get());
    home = new QWidget;
    new QVBoxLayout(home);
    navigator->setHome(home);
    navigator->show();
    navigatorKey.attach(navigator.get());
}

TicketDetailScreen::~TicketDetailScreen() {
    // Detached first, so that the key never refers to a destroyed navigator.
    navigatorKey.attach(nullptr);
    navigator.reset();
}

void TicketDetailScreen::useMyanmar() {
    language->setLocale(AppLocale::myanmar());
}

// setParent() hides a widget, so it has to be shown again. With the width fixed, adjustSize() is
// left to settle the height.
void TicketDetailScreen::place(QWidget* view, int width) {
    view->setParent(home);
    view->setFixedWidth(width);
    view->show();
    view->adjustSize();
    QApplication::processEvents();
}

QJsonValue ticketDetailFixture(const QString& name) {
    return jsonFixture(testEnvPath("TICKET_DETAIL_FIXTURES_DIR"), name);
}

WorkRequestDetail fixtureDetail() {
    return WorkRequestDetailModel(ticketDetailFixture(QStringLiteral("detail.json")).toObject())
        .toEntity();
}

#pragma once

#include "features/request_ticket/domain/entities/work_request_detail.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QJsonValue>

#include <memory>
#include <vector>

class AppLocalizationsScope;

// A navigator window of the given width with its own language scope and container (with the
// given overrides); its home page is the parent of the views under test. Light theme.
struct TicketDetailScreen {
    explicit TicketDetailScreen(int width = 1280, std::vector<ProviderOverride> overrides = {});
    ~TicketDetailScreen();

    template <class W> W* shown() const { return navigator->findChild<W*>(); }
    void useMyanmar();
    // Lays `view` out at `width` under the home page and shows it.
    void place(QWidget* view, int width = 800);

    ProviderContainer container;
    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
    AppLocalizationsScope* language = nullptr;
};

// The JSON of tests/fixtures/request_ticket/records/<name>.
QJsonValue ticketDetailFixture(const QString& name);
// The detail of records/detail.json, read as the app reads it.
WorkRequestDetail fixtureDetail();

#include "my_app.h"

#include "core/session/app_keys.h"
#include "core/session/app_route_observer.h"
#include "root_screen.h"

#include "framework/navigation/navigator.h"

#include "integrations/report_navigator_observer.h"

#include <QVBoxLayout>

MyApp::MyApp(AppSessionScope* scope, QWidget* parent)
    : QWidget(parent), navigator_(new Navigator(this)),
      reportObserver_(std::make_unique<faultwick::ReportNavigatorObserver>()) {
    setObjectName(QStringLiteral("myApp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator_);
    navigator_->setObjectName(QStringLiteral("rootNavigator"));
    // Navigation breadcrumbs first, then the app's own route observer.
    navigator_->addObserver(reportObserver_.get());
    navigator_->addObserver(&appRouteObserver());
    navigatorKey.attach(navigator_);
    navigator_->setHome(new RootScreen(scope), QStringLiteral("/"));
}

MyApp::~MyApp() {
    navigator_->removeObserver(&appRouteObserver());
}

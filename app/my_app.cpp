#include "my_app.h"

#include "core/session/app_keys.h"
#include "core/session/app_route_observer.h"
#include "core/session/app_session_scope.h"
#include "features/attachment/presentation/widgets/download_outcome_host.h"
#include "features/conversation/presentation/widgets/screen_capture_host.h"
#include "features/meeting_minute/presentation/widgets/live_recording_overlay_host.h"
#include "features/notification/presentation/utils/notification_router.h"
#include "features/notification/presentation/widgets/notification_popup_overlay_host.h"
#include "features/settings/presentation/settings_providers.h"
#include "features/settings/presentation/widgets/dev_shortcut_scope.h"
#include "l10n/app_locale_notifier.h"
#include "l10n/app_localizations_scope.h"
#include "root_screen.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/theme_controller.h"
#include "utils/myanmar/myanmar_backspace_action.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include "integrations/report_navigator_observer.h"

#include <QVBoxLayout>

MyApp::MyApp(AppSessionScope* scope, QWidget* parent)
    : QWidget(parent), navigator_(new Navigator(this)),
      reportObserver_(std::make_unique<faultwick::ReportNavigatorObserver>()),
      localizations_(new AppLocalizationsScope(this)) {
    setObjectName(QStringLiteral("myApp"));
    // Before the screens exist, so they start in the chosen language.
    connect(scope, &AppSessionScope::containerChanged, this, &MyApp::followLocale);
    followLocale(scope->container());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Lives as long as the application: restores transcript drafts at start and sign-in
    // and shows the live recording's failures wherever the user is.
    auto* recording = new LiveRecordingOverlayHost(scope->container(), navigator_, this);
    connect(scope, &AppSessionScope::containerChanged, recording,
            &LiveRecordingOverlayHost::setContainer);
    // Once around every screen: outcomes of the user's downloads show wherever they are.
    auto* outcomes = new DownloadOutcomeHost(scope->container(), recording, this);
    connect(scope, &AppSessionScope::containerChanged, outcomes,
            &DownloadOutcomeHost::setContainer);
    // Confidential conversations block screen capture wherever they show.
    auto* capture = new ScreenCaptureHost(scope->container(), outcomes, this);
    connect(scope, &AppSessionScope::containerChanged, capture, &ScreenCaptureHost::setContainer);
    // The card of a notification that just arrived lies above every screen.
    auto* popups = new NotificationPopupOverlayHost(scope->container(), capture, this);
    connect(scope, &AppSessionScope::containerChanged, popups,
            &NotificationPopupOverlayHost::setContainer);
    popups->setOpenHandler(
        [](Navigator& navigator, ProviderContainer& container, const NotificationItem& item) {
            NotificationRouter::open(&navigator, item, container);
        });
    layout->addWidget(new DevShortcutScope(popups));
    navigator_->setObjectName(QStringLiteral("rootNavigator"));
    // Navigation breadcrumbs first, then the app's own route observer.
    navigator_->addObserver(reportObserver_.get());
    navigator_->addObserver(&appRouteObserver());
    navigatorKey.attach(navigator_);
    navigator_->setHome(new RootScreen(scope), QStringLiteral("/"));
    // Backspace after Myanmar text removes one code unit, app-wide.
    MyanmarBackspaceAction::installAppWide();
}

void MyApp::followLocale(ProviderContainer* container) {
    delete localeSubscription_;
    localeSubscription_ = new QObject(this);
    container->listen(appLocaleProvider, localeSubscription_,
                      [this](const AppLocale& locale) { localizations_->setLocale(locale); });
    localizations_->setLocale(container->read(appLocaleProvider).state());
    // The theme (a preview included) and the saved text size of the session's settings.
    container->listen(
        themeModeProvider, localeSubscription_,
        [](AppThemeMode mode) { ThemeController::instance().setThemeMode(mode); }, true);
    container->listen(
        appTextScalerProvider, localeSubscription_,
        [](double factor) { AppTextScale::instance().setFactor(factor); }, true);
}

MyApp::~MyApp() {
    navigator_->removeObserver(&appRouteObserver());
}

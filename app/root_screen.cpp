#include "root_screen.h"

#include "common_widget/app_loading_indicator.h"
#include "core/session/app_session_scope.h"
#include "features/auth/presentation/auth_form_notifier.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/offered/company_page.h"
#include "features/conversation/presentation/offered/pending_forced_observer.h"
#include "features/role_permission/presentation/current_role_providers.h"
#include "features/settings/presentation/settings_providers.h"
#include "l10n/app_localizations.h"
#include "shared/main_layout/main_layout.h"

#include "framework/state/provider_container.h"

#include <QStackedLayout>

RootScreen::RootScreen(AppSessionScope* scope, QWidget* parent)
    : QWidget(parent), scope_(scope), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("rootScreen"));
    connect(scope, &AppSessionScope::containerChanged, this, &RootScreen::bind);
    bind(scope->container());
}

void RootScreen::bind(ProviderContainer* container) {
    // Subscriptions of the old container go with their context object.
    delete subscriptions_;
    subscriptions_ = new QObject(this);
    container_ = container;
    roleWatchedFor_ = nullptr;
    hydratedFor_ = nullptr;
    container_->listen(isAuthenticatedProvider, subscriptions_, [this] { rebuild(); });
    container_->listen(sessionProvider, subscriptions_, [this] { rebuild(); });
    // Signed out, the form's mode picks the login or the registration screen.
    container_->listen(authFormNotifierProvider, subscriptions_, [this] { rebuild(); });
    rebuild();
}

void RootScreen::rebuild() {
    const AsyncValue<bool>& authenticated = container_->read(isAuthenticatedProvider);
    if (authenticated.isLoading()) {
        show(Shown::Loading);
        return;
    }
    if (!authenticated.hasValue() || !authenticated.value()) {
        show(Shown::Login);
        return;
    }
    // Signed in, with or without a company: the account's personal settings come over once
    // for this container.
    if (hydratedFor_ != container_) {
        hydratedFor_ = container_;
        container_->listen(settingsHydrationProvider, subscriptions_, [] {});
    }
    const SessionState& session = container_->read(sessionProvider).state();
    const AsyncValue<bool>& hasCompany = container_->read(hasCompanyProvider);
    if ((hasCompany.hasValue() && hasCompany.value()) || session.hasExternalConversation) {
        show(roleGateHolds() ? Shown::RoleLoading : Shown::MainLayout);
    } else {
        show(Shown::CompanyPage);
    }
}

bool RootScreen::roleGateHolds() {
    // Once the shell stands for this container it stays: a later reload of the role (the
    // socket's refresh, the internet coming back) must not tear down what the user has open.
    if (shown_ == Shown::MainLayout && shownFor_ == container_) {
        return false;
    }
    if (roleWatchedFor_ != container_) {
        roleWatchedFor_ = container_;
        container_->listen(currentRoleProvider, subscriptions_, [this] { rebuild(); });
    }
    return roleGateWaits(*container_);
}

void RootScreen::show(Shown what) {
    const bool registering =
        what == Shown::Login &&
        container_->read(authFormNotifierProvider).state().mode == AuthMode::register_;
    // The company page and the shell hold the container they were built on: a new
    // container builds them anew.
    const bool sameContainer =
        (what != Shown::CompanyPage && what != Shown::MainLayout) || shownFor_ == container_;
    if (current_ && what == shown_ && registering == registering_ && sameContainer) {
        return;
    }
    shown_ = what;
    registering_ = registering;
    shownFor_ = container_;
    if (current_) {
        stack_->removeWidget(current_);
        // Hidden at once: until it is deleted it would keep the focus (and show to screen
        // readers) while the next screen is up.
        current_->hide();
        current_->deleteLater();
    }
    switch (what) {
    case Shown::Loading:
    case Shown::RoleLoading:
        current_ = AppLoadingIndicator::fullScreen();
        break;
    case Shown::Login:
        // The sign-in screens follow the session scope's container themselves.
        current_ = registering ? static_cast<QWidget*>(new RegisterScreen(scope_))
                               : static_cast<QWidget*>(new LoginScreen(scope_));
        break;
    case Shown::CompanyPage:
        current_ = new CompanyPage(*container_, true);
        break;
    case Shown::MainLayout:
        // The forced-read announcements open over the layout.
        current_ = new PendingForcedObserver(*container_, new MainLayout(*container_));
        break;
    }
    stack_->addWidget(current_);
    stack_->setCurrentWidget(current_);
}

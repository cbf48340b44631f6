#include "root_screen.h"

#include "common_widget/app_loading_indicator.h"
#include "core/session/app_session_scope.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/session_providers.h"
#include "l10n/app_localizations.h"
#include "placeholder_page.h"

#include "framework/state/provider_container.h"

#include <QStackedLayout>

RootScreen::RootScreen(AppSessionScope* scope, QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("rootScreen"));
    connect(scope, &AppSessionScope::containerChanged, this, &RootScreen::bind);
    bind(scope->container());
}

void RootScreen::bind(ProviderContainer* container) {
    // Subscriptions of the old container go with their context object.
    delete subscriptions_;
    subscriptions_ = new QObject(this);
    container_ = container;
    container_->listen(isAuthenticatedProvider, subscriptions_, [this] { rebuild(); });
    container_->listen(sessionProvider, subscriptions_, [this] { rebuild(); });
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
    const SessionState& session = container_->read(sessionProvider).state();
    const AsyncValue<bool>& hasCompany = container_->read(hasCompanyProvider);
    if ((hasCompany.hasValue() && hasCompany.value()) || session.hasExternalConversation) {
        show(Shown::MainLayout);
    } else {
        show(Shown::CompanyPage);
    }
}

void RootScreen::show(Shown what) {
    if (current_ && what == shown_) {
        return;
    }
    shown_ = what;
    if (current_) {
        stack_->removeWidget(current_);
        current_->deleteLater();
    }
    switch (what) {
    case Shown::Loading:
        current_ = AppLoadingIndicator::fullScreen();
        break;
    case Shown::Login:
        current_ = new LoginScreen;
        break;
    case Shown::CompanyPage:
        current_ = new PlaceholderPage(AppTextKey::create_your_company);
        break;
    case Shown::MainLayout:
        current_ = new PlaceholderPage(AppTextKey::workspace);
        break;
    }
    stack_->addWidget(current_);
    stack_->setCurrentWidget(current_);
}

/*
 * Shows a pill with the create-company text and runs the menu behind it as a coroutine. A click
 * reaches openMenu(), which hands runMenu() a guarded pointer to the card; runMenu() pushes a
 * route holding the menu card, waits for its result, runs the caller's action and then opens the
 * profile or the company page. The card may be deleted during the wait, so what follows it depends
 * on the guarded pointer.
 */
#include "shared/company_switcher/external_conversation_card.h"

#include "core/session/route_builder_extension.h"
#include "features/company/presentation/offered/company_page.h"
#include "features/profile/presentation/offered/user_profile_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/company_switcher/company_menu_route.h"
#include "shared/company_switcher/company_pill.h"
#include "shared/company_switcher/external_conversation_menu_card.h"
#include "shared/company_switcher/menu_result.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QVBoxLayout>

ExternalConversationCard::ExternalConversationCard(ProviderContainer& container, bool expanded,
                                                   std::function<void()> action, QWidget* parent)
    : QWidget(parent), container_(container), expanded_(expanded), action_(std::move(action)) {
    setObjectName(QStringLiteral("externalConversationCard"));
    pill_ = new CompanyPill(QString(), expanded, [this] { openMenu(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pill_);
    retranslate();
}

void ExternalConversationCard::setExpanded(bool expanded) {
    expanded_ = expanded;
    pill_->setExpanded(expanded, true);
}

void ExternalConversationCard::retranslate() {
    pill_->setLabel(AppLocalizations::orEnglish(this).shellTexts().create_new_company());
}

void ExternalConversationCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void ExternalConversationCard::openMenu() {
    runMenu(this);
}

// Static, with the QPointer taken by value: the coroutine goes on after openMenu() has returned
// and may outlast the card, so members are reached through self and not through this.
QCoro::Task<void> ExternalConversationCard::runMenu(QPointer<ExternalConversationCard> self) {
    CompanyPill* pill = self ? self->pill_ : nullptr;
    QPointer<Navigator> navigator = pill ? companyMenuNavigator(pill) : nullptr;
    if (!pill || !pill->isVisible() || !navigator) {
        co_return;
    }
    // Taken in the navigator's coordinates, because the route that receives it is pushed there.
    const QRect pillRect(pill->mapTo(navigator.data(), QPoint(0, 0)), pill->size());
    Route* route =
        navigator->push(new CompanyMenuRoute(new ExternalConversationMenuCard(self->container_),
                                             pillRect, ExternalConversationMenuCard::kWidth));
    QCoro::Task<QVariant> closing = route->result();
    const QVariant result = co_await closing;
    // self is tested first, since the container is reached through it. A result of another type,
    // such as an empty QVariant, ends here without running the action.
    if (!self || self->container_.isDisposed() ||
        result.metaType() != QMetaType::fromType<ExternalMenuResult>()) {
        co_return;
    }
    if (self->action_) {
        self->action_();
    }
    // The action is the caller's code and may delete the card, so self is tested again before its
    // container is used.
    if (!self) {
        co_return;
    }
    switch (result.value<ExternalMenuResult>()) {
    case ExternalMenuResult::profile:
        showUserProfileSideSheet(self, self->container_);
        break;
    case ExternalMenuResult::createCompany: {
        QCoro::Task<std::optional<QVariantMap>> pushing =
            pushTo(self, new CompanyPage(self->container_, false));
        co_await pushing;
        break;
    }
    }
}

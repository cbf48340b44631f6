/*
 * Hosts the pill that stands for the user's company and runs the menu that opens from it. Changes
 * in the company list, the current company or the theme go through rebuild(), which hands the list
 * state to the async widget; that widget shows a new pill or the placeholder. A change of the
 * expanded flag goes through applyExpanded() and animates the pill already there. A tap starts the
 * coroutine runMenu(), which pushes the menu route, waits for its result and then switches company
 * or opens a page.
 */
#include "shared/company_switcher/company_dropdown.h"

#include "common_widget/loading/ai_robot_loader.h"
#include "common_widget/views/async_value_widget.h"
#include "core/session/app_keys.h"
#include "core/session/route_builder_extension.h"
#include "features/company/presentation/company_switcher_dialog.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/company/presentation/offered/company_page.h"
#include "features/settings/presentation/pages/personal_setting_page.h"
#include "shared/company_switcher/company_menu_geometry.h"
#include "shared/company_switcher/company_menu_route.h"
#include "shared/company_switcher/company_pill.h"
#include "shared/company_switcher/menu_popup_card.h"
#include "shared/company_switcher/menu_result.h"
#include "shared/company_switcher/profile_setting_stand_ins.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QVBoxLayout>

namespace {

// Used for loading and for errors alike, so a failed first load shows the loader rather than a
// message.
QWidget* companyPlaceholderPill() {
    QWidget* loader = AiRobotLoader::centered();
    loader->setObjectName(QStringLiteral("companyPillPlaceholder"));
    return loader;
}

} // namespace

CompanyDropdown::CompanyDropdown(ProviderContainer& container, std::optional<bool> expanded,
                                 std::function<void()> action, QWidget* parent)
    : QWidget(parent), container_(container), expanded_(expanded), action_(std::move(action)),
      body_(new AsyncValueWidget) {
    setObjectName(QStringLiteral("companyDropdown"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    // The last list stays while the provider reloads, refreshes or fails again.
    body_->setSkipLoadingOnRefresh(true);
    body_->setSkipLoadingOnReload(true);
    body_->setSkipError(true);
    body_->setLoadingBuilder(companyPlaceholderPill);
    body_->setErrorBuilder([](const AsyncError&) { return companyPlaceholderPill(); });
    container_.listen(companyListProvider, this, [this] { rebuild(); });
    container_.listen(currentCompanyProvider, this, [this] { rebuild(); });
    // An explicit expanded_ outranks the provider, so sidebar changes matter only while it is
    // absent.
    container_.listen(sidebarExpandedProvider, this, [this] {
        if (!expanded_) {
            applyExpanded(true);
        }
    });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &CompanyDropdown::rebuild);
    rebuild();
}

std::optional<Company> CompanyDropdown::shownCompany(const QList<Company>& companies,
                                                     const std::optional<Company>& current) {
    // With companies A and B listed, current B gives B, while current C or none gives A. The
    // list's own entry is returned, so its name and logo are the ones shown, not those held by
    // `current`.
    if (current) {
        for (const Company& company : companies) {
            if (company.id == current->id) {
                return company;
            }
        }
    }
    if (companies.isEmpty()) {
        return std::nullopt;
    }
    return companies.first();
}

void CompanyDropdown::setExpanded(std::optional<bool> expanded) {
    expanded_ = expanded;
    applyExpanded(true);
}

bool CompanyDropdown::isExpanded() const {
    return expanded_ ? *expanded_ : container_.read(sidebarExpandedProvider).state();
}

// The cast gives null when the content is the placeholder, which callers must check.
CompanyPill* CompanyDropdown::pill() const {
    return qobject_cast<CompanyPill*>(body_->content());
}

void CompanyDropdown::rebuild() {
    const AsyncValue<QList<Company>>& list = container_.read(companyListProvider).state();
    const std::optional<Company> current = container_.read(currentCompanyProvider);
    // The pill is given the present expanded state at construction, so no applyExpanded() call has
    // to follow.
    body_->setValue<QList<Company>>(list, [this, &current](const QList<Company>& companies) {
        return new CompanyPill(container_, shownCompany(companies, current), isExpanded(),
                               [this] { openMenu(); });
    });
}

void CompanyDropdown::applyExpanded(bool animate) {
    if (CompanyPill* shown = pill()) {
        shown->setExpanded(isExpanded(), animate);
    }
}

void CompanyDropdown::openMenu() {
    const AsyncValue<QList<Company>>& list = container_.read(companyListProvider).state();
    if (!list.hasValue()) {
        return;
    }
    runMenu(this, list.value(),
            shownCompany(list.value(), container_.read(currentCompanyProvider)));
}

// Static and handed copies, because the dropdown can be destroyed while the menu is open: `self`
// turns null then, whereas a captured `this` would dangle. It must be tested again after a
// co_await before it is used.
QCoro::Task<void> CompanyDropdown::runMenu(QPointer<CompanyDropdown> self, QList<Company> companies,
                                           std::optional<Company> shown) {
    CompanyPill* pill = self ? self->pill() : nullptr;
    QPointer<Navigator> navigator = pill ? companyMenuNavigator(pill) : nullptr;
    if (!pill || !pill->isVisible() || !navigator) {
        co_return;
    }
    // The rectangle is taken before the push, in navigator coordinates, as the route places the
    // card by it.
    const QRect pillRect(pill->mapTo(navigator.data(), QPoint(0, 0)), pill->size());
    // Computed with the default maximum kMenuWidth, the one the route gets below, so card and
    // route agree on the width.
    const int width = CompanyMenuGeometry::place(pillRect, navigator->width()).width;
    auto* card = new MenuPopupCard(self->container_, width, std::move(companies), std::move(shown),
                                   self->action_);
    Route* route =
        navigator->push(new CompanyMenuRoute(card, pillRect, CompanyMenuGeometry::kMenuWidth));
    QCoro::Task<QVariant> closing = route->result();
    const QVariant result = co_await closing;
    // The pill may have left the screen meanwhile (a session reset, a new sidebar).
    if (!self || self->container_.isDisposed() ||
        result.metaType() != QMetaType::fromType<MenuChoice>()) {
        co_return;
    }
    // From here the result is known to hold a MenuChoice; a menu closed without one ended above.
    const MenuChoice choice = result.value<MenuChoice>();
    if (const Company* company = std::get_if<Company>(&choice)) {
        // Container and context are taken before action_ runs, since the callback may destroy this
        // dropdown; nothing after that call reads `self`.
        ProviderContainer& container = self->container_;
        // When the menu's navigator is gone, navigatorKey supplies the context instead.
        QWidget* context = navigator ? static_cast<QWidget*>(navigator.data())
                                     : static_cast<QWidget*>(navigatorKey.currentState());
        if (self->action_) {
            self->action_();
        }
        if (!context || container.isDisposed()) {
            co_return;
        }
        QCoro::Task<void> switching = switchCompanyWithFeedback(*company, context, container);
        co_await switching;
        co_return;
    }
    switch (std::get<MenuResult>(choice)) {
    case MenuResult::profile:
        showUserProfileSideSheet(self);
        break;
    case MenuResult::personalSetting:
        showPersonalSettingPage(self);
        break;
    case MenuResult::createCompany: {
        QCoro::Task<std::optional<QVariantMap>> pushing =
            pushTo(self, new CompanyPage(self->container_, false));
        co_await pushing;
        break;
    }
    }
}

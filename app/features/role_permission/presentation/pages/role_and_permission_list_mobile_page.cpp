/*
 * Shows the current company's roles as a column of cards between an app bar and a permission-gated
 * create entry. Changes of company, role list, permissions or language lead to rebuild(), which
 * hands rebuildContent() to serialRebuild_. That method discards the old content and picks one
 * state: loading, error, no company, empty or the cards. The company is judged before the list, so
 * a list that failed for want of a company still shows the no-company state. Edit and create share
 * one form call, which gets a role id for editing and none for creating.
 */
#include "features/role_permission/presentation/pages/role_and_permission_list_mobile_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "features/auth/presentation/session_providers.h"
#include "features/role_permission/presentation/role_providers.h"
#include "features/role_permission/presentation/widgets/role_empty_state.h"
#include "features/role_permission/presentation/widgets/role_list_parts.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/role_permission_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

RoleAndPermissionListMobilePage::RoleAndPermissionListMobilePage(ProviderContainer& container,
                                                                 QWidget* parent)
    : QWidget(parent), container_(container),
      permissions_(std::make_unique<PermissionWidgetRef>(container, this, [this] { rebuild(); })),
      appBar_(new CommonAppBar), contentLayout_(new QVBoxLayout) {
    setObjectName(QStringLiteral("roleAndPermissionListMobilePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(appBar_);
    contentLayout_->setContentsMargins(16, 8, 16, 8);
    // The stretch of 1 gives the content the spare height, which keeps the create entry at the
    // bottom edge even when the content is small.
    layout->addLayout(contentLayout_, 1);
    createEntry_ = new PermissionGate(container_, QStringLiteral("create_roles"), [this] {
        auto* button = new CommonButton(
            AppLocalizations::orEnglish(this).rolePermissionTexts().role_create_role());
        button->setObjectName(QStringLiteral("createRoleEntry"));
        button->setFixedHeight(48);
        button->setOnPressed(
            [this] { role_list_parts::openRoleForm(this, container_, std::nullopt); });
        return button;
    });
    layout->addWidget(createEntry_);
    // Both providers are followed because the content depends on both. Tying the listeners to this
    // page matters, as the callbacks capture it.
    container_.listen(auth::currentCompanyProvider, this, [this] { rebuild(); });
    container_.listen(roleListProvider, this, [this] { rebuild(); });
    retranslate();
    rebuild();
}

// Defined here, where PermissionWidgetRef is a complete type; the header merely declares it, and
// unique_ptr needs the full type to delete it.
RoleAndPermissionListMobilePage::~RoleAndPermissionListMobilePage() = default;

void RoleAndPermissionListMobilePage::rebuild() {
    // Every trigger comes through here instead of calling rebuildContent() directly. Two
    // overlapping runs would each add a widget to contentLayout_, while content_ would remember
    // just the last one.
    serialRebuild_.run([this] { rebuildContent(); });
}

void RoleAndPermissionListMobilePage::rebuildContent() {
    // Deleting a widget also takes it out of its layout, so contentLayout_ is empty again. On the
    // first run content_ is null and the delete does nothing. The pointer is cleared at once so
    // that content() never returns the deleted widget while the new one is built.
    delete content_;
    content_ = nullptr;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AsyncValue<std::optional<Company>> company =
        container_.read(auth::currentCompanyProvider);
    const AsyncValue<QList<RoleListItem>>& list = container_.read(roleListProvider).state();
    if (company.isLoading()) {
        content_ = AppLoadingIndicator::centered();
    } else if (company.hasError()) {
        // The retry invalidates the provider that failed, here the company; the listener set up in
        // the constructor then brings the new state back into rebuild().
        content_ = role_list_parts::errorState(
            company.error(),
            texts.rolePermissionTexts().role_company_error() + company.error().message,
            [this] { container_.invalidate(auth::currentCompanyProvider); });
    } else if (!company.value() || !company.value()->id || company.value()->id->isEmpty()) {
        // Three cases end here: no company, a company without an id, and one whose id is empty.
        // The checks run in that order so that nothing empty is dereferenced.
        content_ = role_list_parts::noCompanyState(this);
    } else if (list.isLoading()) {
        content_ = AppLoadingIndicator::centered();
    } else if (list.hasError()) {
        // An error that carries an exception gets a text resolved through the translations;
        // otherwise its own message is shown as it is. Retrying reloads the list and leaves the
        // company alone.
        content_ = role_list_parts::errorState(
            list.error(),
            list.error().exception
                ? AppLocalizationsExt::resolve_error(texts, list.error().exception)
                : list.error().message,
            [this] { container_.invalidate(roleListProvider); });
    } else if (list.value().isEmpty()) {
        content_ = new RoleEmptyState(container_);
    } else {
        auto* cards = new QWidget;
        auto* column = new QVBoxLayout(cards);
        for (const RoleListItem& role : list.value()) {
            auto* card = new QFrame;
            card->setObjectName(QStringLiteral("roleCard"));
            card->setFrameShape(QFrame::StyledPanel);
            auto* cardColumn = new QVBoxLayout(card);
            auto* top = new QHBoxLayout;
            auto* name = new QLabel(role.name);
            applyTextStyle(name, appTextTheme(name).bodyMediumBold);
            top->addWidget(name, 1);
            // The id is copied because the button callbacks run long after the loop, when the
            // reference to the list element may no longer be valid.
            const QString id = role.id;
            top->addWidget(new PermissionGate(container_, QStringLiteral("edit_roles"), [this, id] {
                CommonButton* button = CommonButton::square(
                    new CommonSvg(QStringLiteral("assets/svgs/edit.svg"), 16, 16, Qt::white),
                    [this, id] { role_list_parts::openRoleForm(this, container_, id); }, nullptr,
                    32);
                button->setObjectName(QStringLiteral("editRoleEntry"));
                button->setAccessibleName(AppLocalizations::orEnglish(this).edit_item());
                return button;
            }));
            cardColumn->addLayout(top);
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            cardColumn->addWidget(rule);
            cardColumn->addWidget(
                new QLabel(role_list_parts::mobileSystemTypeText(role.systemType)));
            column->addWidget(card);
        }
        // Takes up the height left over, so that a few cards stay together at the top instead of
        // spreading out.
        column->addStretch();
        auto* scroll = new QScrollArea;
        // Lets the card column follow the viewport's width; without it the column would keep its
        // own size.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The scroll area takes ownership of the cards, so deleting content_ on the next rebuild
        // frees them as well.
        scroll->setWidget(cards);
        content_ = scroll;
    }
    contentLayout_->addWidget(content_);
}

void RoleAndPermissionListMobilePage::retranslate() {
    appBar_->setTitle(AppLocalizations::orEnglish(this).role_and_permission());
}

void RoleAndPermissionListMobilePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The title lives outside the content and needs its own update; the cards and state texts
        // get the new language by being built again.
        retranslate();
        rebuild();
    }
    QWidget::changeEvent(event);
}

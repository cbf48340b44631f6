/*
 * Builds the empty-role-list view from the current language and permissions. Construction, the
 * permission ref's callback and a language change all lead to rebuild, which replaces the child
 * view whole instead of updating its texts.
 */
#include "features/role_permission/presentation/widgets/role_empty_state.h"

#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/views/empty_state_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/role_permission_texts.h"

#include <QEvent>
#include <QVBoxLayout>

RoleEmptyState::RoleEmptyState(ProviderContainer& container, QWidget* parent)
    : QWidget(parent),
      permissions_(std::make_unique<PermissionWidgetRef>(container, this, [this] { rebuild(); })),
      layout_(new QVBoxLayout(this)) {
    rebuild();
}

// Defined here because the header only forward-declares PermissionWidgetRef, and unique_ptr needs
// the complete type to delete it.
RoleEmptyState::~RoleEmptyState() = default;

void RoleEmptyState::rebuild() {
    // On the first call view_ is still null and the delete does nothing; later it also takes the
    // old view out of the layout.
    delete view_;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool canCreate = permissions_->hasPermission(QStringLiteral("create_roles"));
    view_ = new EmptyStateView(
        QStringLiteral("assets/svgs/empty_tag_icon.svg"), texts.no_data_here(),
        canCreate ? texts.rolePermissionTexts().role_empty_subtitle() : QString());
    layout_->addWidget(view_, 0, Qt::AlignCenter);
}

void RoleEmptyState::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
    QWidget::changeEvent(event);
}

/*
 * Puts the non-embedded manager view under an app bar and adds a floating create button that
 * depends on a permission. The search toggle does not touch the view: it flips a shared provider,
 * which this page follows to change the icon and the view follows to show its search row.
 * Permission changes arrive through a callback that adds or removes the button, and language
 * changes go through the event handler.
 */
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_mobile_page.h"

#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_view.h"
#include "features/ai_api/presentation/ai_behaviors/create_ai_behavior_side_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_api_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QVBoxLayout>

// The permission callback uses scaffold_, which is set only in the body, so it must not run before
// then. The body calls refreshFab itself once the scaffold exists, which gives the button its
// first state.
AiBehaviorManagerMobilePage::AiBehaviorManagerMobilePage(ProviderContainer& container,
                                                         QWidget* parent)
    : QWidget(parent), container_(container), view_(new AiBehaviorManagerView(container, false)),
      searchToggle_(new InkIconButton(QStringLiteral("assets/svgs/search.svg"))),
      permissions_(
          std::make_unique<PermissionWidgetRef>(container, this, [this] { refreshFab(); })) {
    setObjectName(QStringLiteral("aiBehaviorManagerMobilePage"));
    scaffold_ = new CommonScaffold(view_);
    auto* bar = new CommonAppBar();
    bar->setContainer(&container_);
    searchToggle_->setObjectName(QStringLiteral("aiBehaviorSearchToggle"));
    searchToggle_->setCircular(true);
    searchToggle_->setOnTap([this] {
        auto& expanded = container_.read(aiBehaviorSearchExpandedProvider);
        expanded.set(!expanded.state());
    });
    bar->setActions({searchToggle_});
    scaffold_->setAppBar(bar);
    scaffold_->setBackgroundColor(ThemeController::themeOf(this).colorScheme.surfaceContainerLow());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scaffold_);
    container_.listen(
        aiBehaviorSearchExpandedProvider, this,
        [this](const bool& expanded) {
            // The icon follows the provider rather than the tap, so it is right whoever changes
            // the state. An invalid QColor stands for no colour of its own while collapsed.
            searchToggle_->setIconPath(expanded ? QStringLiteral("assets/svgs/cross_icon.svg")
                                                : QStringLiteral("assets/svgs/search.svg"));
            searchToggle_->setIconSize(expanded ? 20 : 22);
            searchToggle_->setIconColor(expanded ? appColors(this).brandText : QColor());
        },
        true);
    refreshFab();
    retranslate();
}

// Defined here, where PermissionWidgetRef is a complete type; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
AiBehaviorManagerMobilePage::~AiBehaviorManagerMobilePage() = default;

QWidget* AiBehaviorManagerMobilePage::createFab() const {
    return scaffold_->floatingActionButton();
}

void AiBehaviorManagerMobilePage::refreshFab() {
    const bool canCreate = permissions_->hasPermission(QStringLiteral("create_gem"));
    // Nothing to do when the button's presence already matches the permission, so repeated
    // notifications do not rebuild it.
    if (canCreate == (scaffold_->floatingActionButton() != nullptr)) {
        return;
    }
    if (!canCreate) {
        scaffold_->setFloatingActionButton(nullptr);
        return;
    }
    auto* fab = new CommonFloatingActionButton(
        [this] {
            // A QCoro task starts at once and keeps running after its Task object is gone, so the
            // handler can drop it. The nullopt means no existing behaviour is passed, unlike the
            // edit path in the manager view.
            QCoro::Task<void> opening =
                CreateAiBehaviorSideSheet::show(this, container_, std::nullopt);
            Q_UNUSED(opening);
        },
        new CommonSvg(QStringLiteral("assets/svgs/brain_icon.svg"), 22, 22, QColor(Qt::white)));
    fab->setObjectName(QStringLiteral("createAiBehaviorFab"));
    fab->setTooltip(AppLocalizations::orEnglish(this).aiApiTexts().ai_behavior_create());
    scaffold_->setFloatingActionButton(fab);
}

void AiBehaviorManagerMobilePage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The cast relies on the constructor having installed a CommonAppBar, so this must not be
    // called before setAppBar.
    static_cast<CommonAppBar*>(scaffold_->appBar())->setTitle(texts.ai_behaviors_title());
    searchToggle_->setToolTip(texts.search());
}

void AiBehaviorManagerMobilePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

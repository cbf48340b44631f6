/*
 * Builds a single row with a tinted badge, a title over a subtitle, and the action buttons, and
 * wires it to a canvas. Clicks go straight to the canvas through a guarded pointer. The connect
 * button's active look comes back the other way, from the connect mode provider, so it follows the
 * mode however that was changed. All of the work happens in the constructor; afterwards only the
 * provider's callback touches the bar.
 */
#include "features/business_infra/presentation/widgets/business_infra_header_bar.h"

#include "common_widget/common_svg.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/widgets/business_infra_action_button.h"
#include "features/business_infra/presentation/widgets/business_infra_canvas.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// The canvas is not owned and may be null or be destroyed before the bar; the buttons then do
// nothing.
BusinessInfraHeaderBar::BusinessInfraHeaderBar(ProviderContainer& container,
                                               BusinessInfraCanvas* canvas, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("businessInfraHeaderBar"));
    const BusinessInfraTexts& texts = AppLocalizations::orEnglish(this).businessInfraTexts();
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    // Passing this widget installs the row as its layout, so what is added to it below becomes a
    // child of the bar.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* badge = new QWidget(this);
    badge->setFixedSize(40, 40);
    badge->setObjectName(QStringLiteral("businessInfraBadge"));
    // A copy of the accent at 12 % alpha; the icon below keeps the full accent.
    QColor tint = colors.accent;
    tint.setAlphaF(0.12F);
    // The object name selector keeps the background off the badge's child icon. HexArgb is needed
    // because the default colour name leaves out the alpha, which would make the tint opaque.
    badge->setStyleSheet(
        QStringLiteral("#businessInfraBadge { background: %1; border-radius: 10px; }")
            .arg(tint.name(QColor::HexArgb)));
    auto* badgeLayout = new QHBoxLayout(badge);
    // Margins of 9 on both sides of a 40 px badge leave exactly the 22 px the icon takes.
    badgeLayout->setContentsMargins(9, 9, 9, 9);
    badgeLayout->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/organization_chart.svg"), 22, 22, colors.accent));
    row->addWidget(badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // Created without a parent; the label gets one when its layout is added to the row.
    auto* title = new QLabel(texts.business_infra_title());
    title->setFont(AppTheme::font(theme, AppTextTheme().titleMedium));
    auto* subtitle = new QLabel(texts.business_infra_subtitle());
    subtitle->setFont(AppTheme::font(theme, AppTextTheme().bodySmall));
    QPalette muted = subtitle->palette();
    // A label draws its text with the WindowText role, so this mutes the subtitle alone.
    muted.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant());
    subtitle->setPalette(muted);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    // The stretch gives the titles all spare width, which holds the actions at the far end.
    row->addLayout(titles, 1);

    // Copied into each callback, and turns null by itself when the canvas is destroyed, hence the
    // check before every call.
    const QPointer<BusinessInfraCanvas> target(canvas);
    const QString icons = QStringLiteral("assets/svgs/business_infra/");
    auto* add = new BusinessInfraActionButton(icons + QStringLiteral("plus.svg"),
                                              texts.business_infra_add_business(), [target] {
                                                  if (target) {
                                                      target->addCardAtViewportCentre();
                                                  }
                                              });
    // Kept as a member because the provider callback updates it later. The click only asks the
    // canvas to toggle and does not set the button's own state.
    connect_ = new BusinessInfraActionButton(icons + QStringLiteral("link.svg"),
                                             texts.business_infra_connect(), [target] {
                                                 if (target) {
                                                     target->toggleConnectMode();
                                                 }
                                             });
    auto* import = new BusinessInfraActionButton(icons + QStringLiteral("upload.svg"),
                                                 texts.business_infra_import_md(), [target] {
                                                     if (target) {
                                                         target->importFromMdFile();
                                                     }
                                                 });
    auto* exportButton = new BusinessInfraActionButton(icons + QStringLiteral("download.svg"),
                                                       texts.business_infra_export_md(), [target] {
                                                           if (target) {
                                                               target->exportToMdFile();
                                                           }
                                                       });
    exportButton->setIsPrimary(true);
    auto* divider = new QWidget(this);
    divider->setFixedSize(1, 22);
    divider->setStyleSheet(QStringLiteral("background: %1").arg(colors.divider.name()));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The order of these calls is the order on screen: the two editing actions, the divider, then
    // the two file actions.
    actions->addWidget(add);
    actions->addWidget(connect_);
    actions->addWidget(divider);
    actions->addWidget(import);
    actions->addWidget(exportButton);
    row->addLayout(actions);
    // Registered last because the callback dereferences the connect button, which has to exist by
    // then. Passing this bar as the listener's context goes with the callback's capture of it.
    container.listen(
        businessConnectModeProvider, this, [this](const bool& on) { connect_->setIsActive(on); },
        true);
}

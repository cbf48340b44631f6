/*
 * Lays out a check icon and a label in a pill of fixed height and paints the rounded tint behind
 * them. No colour is kept: a theme change reapplies the label's colour and repaints, and
 * paintEvent() looks the tint up each time.
 */
#include "features/meeting_minute/presentation/widgets/current_template_pill.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

CurrentTemplatePill::CurrentTemplatePill(bool fullWidth, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("currentTemplatePill"));
    setFixedHeight(44);
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    // This stretch and the one at the end keep icon and text centred when the pill expands.
    row->addStretch();
    row->addWidget(new CommonSvg(
        QStringLiteral("assets/svgs/templates/current_template_check_icon.svg"), 20, 20));
    auto* label = new QLabel(
        AppLocalizations::orEnglish(this).meetingMinuteTexts().meeting_minute_current_template());
    applyTextStyle(label, appTextTheme(label).bodyMediumSemiBold);
    const auto applyThemeColors = [this, label] {
        applyTextColor(label, AppTextColorRole::brandText);
        update();
    };
    // Called once directly, since the signal reports only later theme changes.
    applyThemeColors();
    // With `this` as context the connection ends with the pill, so the captured label, which
    // becomes its child, is not used after deletion.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, applyThemeColors);
    row->addWidget(label);
    row->addStretch();
}

void CurrentTemplatePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors(this).brandTintBg);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

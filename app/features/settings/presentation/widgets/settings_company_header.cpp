/*
 * Draws the current company's logo picker and name on a painted backdrop. refresh() refills the
 * name at construction, when the company provider reports a change and on every resize, because
 * the text is cut by hand to the label's current width. The look picks the backdrop and decides
 * what stands in for a missing name.
 */
#include "features/settings/presentation/widgets/settings_company_header.h"

#include "features/company/presentation/current_company_providers.h"
#include "features/settings/presentation/pages/settings_hub_routes.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

SettingsCompanyHeader::SettingsCompanyHeader(ProviderContainer& container, Look look,
                                             QWidget* parent)
    : QWidget(parent), container_(container), look_(look), name_(new QLabel(this)) {
    setObjectName(QStringLiteral("settingsCompanyHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(settingsCompanyLogoPicker(container_, this), 0, Qt::AlignVCenter);
    name_->setObjectName(QStringLiteral("settingsCompanyName"));
    name_->setWordWrap(true);
    name_->setMaximumHeight(QFontMetrics(name_->font()).lineSpacing() * 2 + 4);
    applyTextStyle(name_, appTextTheme(this).bodyMediumSemiBold);
    row->addWidget(name_, 1, Qt::AlignVCenter);
    container_.listen(currentCompanyNotifierProvider, this, [this](const auto&) { refresh(); });
    refresh();
}

// Gives the text as displayed, possibly cut; the full name is kept in the label's accessible name.
QString SettingsCompanyHeader::shownName() const {
    return name_->text();
}

void SettingsCompanyHeader::refresh() {
    const std::optional<Company> company =
        container_.read(currentCompanyNotifierProvider).company();
    // No company, no name and a name of blanks all end as an empty string, which only the desktop
    // band replaces with a dash.
    QString name = company && company->name ? company->name->trimmed() : QString();
    if (name.isEmpty() && look_ == Look::desktopBand) {
        name = QStringLiteral("-");
    }
    // Two lines at most, the second cut with an ellipsis.
    const QFontMetrics metrics(name_->font());
    // The floor of 80 keeps a very narrow label from losing its whole name. The cut allows two
    // line widths less one average character, as word wrap rarely fills the first line: a label
    // 200 wide with 8 px characters gets 392 px of text.
    const int width = qMax(80, name_->width());
    name_->setText(
        metrics.elidedText(name, Qt::ElideRight, width * 2 - metrics.averageCharWidth()));
    name_->setAccessibleName(name);
    name_->setMaximumHeight(metrics.lineSpacing() * 2 + 4);
}

void SettingsCompanyHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The name is cut to the width it gets.
    refresh();
}

void SettingsCompanyHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.setPen(Qt::NoPen);
    if (look_ == Look::desktopBand) {
        painter.fillRect(rect(), theme.colors.panelBg);
        return;
    }
    QColor fill = theme.brightness == AppBrightness::dark ? theme.colorScheme.onSurface
                                                          : theme.colors.brandTintBg;
    // In the dark theme the card is the text colour at 8 % opacity, so it reads as a faint lift
    // from the background.
    if (theme.brightness == AppBrightness::dark) {
        fill.setAlphaF(0.08);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

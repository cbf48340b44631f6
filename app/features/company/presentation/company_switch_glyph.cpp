/*
 * Shows one company as a fixed-size glyph, in one of three forms chosen once in the constructor.
 * The logo and the switch icon are child widgets in the layout, while the current company's
 * initial has no child and is drawn by paintEvent.
 */
#include "features/company/presentation/company_switch_glyph.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// " acme" gives "A"; a missing, empty or blank name gives "-".
QString firstLetter(const std::optional<QString>& name) {
    const QString trimmed = name.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed.left(1).toUpper();
}

} // namespace

CompanySwitchGlyph::CompanySwitchGlyph(ProviderContainer& container, const Company& company,
                                       bool isCurrent, QWidget* parent)
    : QWidget(parent), isCurrent_(isCurrent) {
    setObjectName(QStringLiteral("companySwitchGlyph"));
    // Trimmed, so a profile of spaces counts as no logo.
    const QString logo = company.profile.value_or(QString()).trimmed();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!logo.isEmpty()) {
        showsLogo_ = true;
        letter_ = firstLetter(company.name);
        setFixedSize(40, 40);
        layout->addWidget(new CommonCachedAvatar(container, logo, 20, letter_));
        return;
    }
    setFixedSize(28, 28);
    // The layout stays empty here because paintEvent draws the ring and this letter.
    if (isCurrent) {
        letter_ = firstLetter(company.name);
        return;
    }
    layout->addWidget(new CommonSvg(QStringLiteral("assets/icons/lucide/refresh-cw.svg"), 16, 16,
                                    appColors(this).accent),
                      0, Qt::AlignCenter);
}

void CompanySwitchGlyph::paintEvent(QPaintEvent*) {
    if (showsLogo_ || !isCurrent_) {
        return;
    }
    const QColor accent = appColors(this).accent;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, 1.5));
    painter.setBrush(Qt::NoBrush);
    // The inset keeps the 1.5 wide stroke inside the widget: in 28 pixels the outline runs from 1
    // to 27 and its outer edge stops at 27.75.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    QFont font = painter.font();
    font.setPointSizeF(12);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, letter_);
}

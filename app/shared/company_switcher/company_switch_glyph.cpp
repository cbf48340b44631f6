/*
 * Shows a company's badge in one of three forms, settled in the constructor: logo, letter or
 * switch icon. Logo and icon are child widgets; the circle, ring and letter are drawn in
 * paintEvent(), which reads the flags the constructor left.
 */
#include "shared/company_switcher/company_switch_glyph.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kGlyphSize = 28;

} // namespace

QString CompanySwitchGlyph::firstLetter(const std::optional<QString>& name) {
    // An absent and an empty name are treated alike.
    return name && !name->isEmpty() ? name->left(1) : QStringLiteral("-");
}

CompanySwitchGlyph::CompanySwitchGlyph(ProviderContainer& container, const Company& company,
                                       bool isCurrent, QWidget* parent)
    : QWidget(parent), isCurrent_(isCurrent) {
    setObjectName(QStringLiteral("companySwitchGlyph"));
    setFixedSize(kGlyphSize, kGlyphSize);
    const QString logo = company.profile.value_or(QString()).trimmed();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!logo.isEmpty()) {
        // Set so that paintEvent() leaves the whole area to the avatar.
        showsLogo_ = true;
        letter_ = firstLetter(company.name);
        layout->addWidget(new CommonCachedAvatar(container, logo, kGlyphSize / 2.0, letter_));
        return;
    }
    if (isCurrent) {
        letter_ = firstLetter(company.name);
        // No child is added: the letter is painted.
        return;
    }
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/arrow_loop_icon.svg"), 14, 14,
                               appColors(this).accent);
    icon->setObjectName(QStringLiteral("companySwitchIcon"));
    layout->addWidget(icon, 0, Qt::AlignCenter);
}

void CompanySwitchGlyph::paintEvent(QPaintEvent*) {
    if (showsLogo_) {
        return;
    }
    const AppSemanticColors& colors = appColors(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.brandTintBg);
    painter.drawEllipse(QRectF(rect()));
    // The icon of another company is a child widget, so it appears over this circle.
    if (!isCurrent_) {
        return;
    }
    painter.setPen(QPen(colors.accent, 1.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 1.5 pen, 0.75, so the stroke's outer edge meets the widget's edge and is
    // not cut off.
    painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    QFont font = painter.font();
    font.setPointSizeF(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, letter_);
}

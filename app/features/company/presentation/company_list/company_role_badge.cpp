/*
 * Formats a company's role and draws it as a badge in two ways: as a label for the cards and
 * through a painter for table cells. Both take text, colours and font from the same helpers, so
 * they look alike. Padding and corner radius are written out in each, so a change to one must be
 * repeated in the other.
 */
#include "features/company/presentation/company_list/company_role_badge.h"

#include "common_widget/brand_accent.h"
#include "shared/theme/text_look.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QRgb kGreyText = 0xFF616161;
constexpr QRgb kGreyFill = 0xFFBDBDBD;

QColor textColor(bool highlighted) {
    return QColor::fromRgba(highlighted ? kBrandColor : kGreyText);
}

QColor fillColor(bool highlighted) {
    QColor fill = QColor::fromRgba(highlighted ? kBrandColor : kGreyFill);
    // The fill is the base colour made mostly transparent; for grey, 0.2 becomes an alpha of 51
    // out of 255.
    fill.setAlphaF(highlighted ? 0.1 : 0.2);
    return fill;
}

QFont badgeFont(QFont font) {
    return withTextStyle(font, appTextTheme().captionSemiBold);
}

} // namespace

QString formatCompanyRoleName(const std::optional<QString>& name) {
    if (!name || name->isEmpty()) {
        return QStringLiteral("-");
    }
    // Only the first character changes: "owner" gives "Owner", and later capitals stay as they
    // are.
    return name->left(1).toUpper() + name->mid(1);
}

QString CompanyRoleBadge::badgeText(const std::optional<QString>& roleName) {
    const QString formatted = formatCompanyRoleName(roleName);
    return formatted == QLatin1String("-") ? formatted : formatted.toUpper();
}

bool CompanyRoleBadge::isHighlightedRole(const std::optional<QString>& roleName) {
    if (!roleName) {
        return false;
    }
    const QString lower = roleName->toLower();
    // Case is ignored but the whole name must match, so "OWNER" is highlighted and "administrator"
    // is not.
    return lower == QLatin1String("manager") || lower == QLatin1String("owner") ||
           lower == QLatin1String("admin");
}

CompanyRoleBadge::CompanyRoleBadge(const std::optional<QString>& roleName, QWidget* parent)
    : QLabel(badgeText(roleName), parent) {
    plain_ = formatCompanyRoleName(roleName) == QLatin1String("-");
    // A plain dash keeps the label's default look, and highlighted_ stays false.
    if (plain_) {
        return;
    }
    highlighted_ = isHighlightedRole(roleName);
    setFont(badgeFont(font()));
    const QColor fill = fillColor(highlighted_);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); "
                                 "border-radius: 4px; padding: 2px 8px; }")
                      .arg(textColor(highlighted_).name())
                      .arg(fill.red())
                      .arg(fill.green())
                      .arg(fill.blue())
                      .arg(fill.alpha()));
    // Maximum stops the row from stretching the badge beyond its text and padding.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void CompanyRoleBadge::paint(QPainter& painter, const QRectF& rect,
                             const std::optional<QString>& roleName) {
    const QString text = badgeText(roleName);
    painter.save();
    if (formatCompanyRoleName(roleName) == QLatin1String("-")) {
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.restore();
        return;
    }
    const bool highlighted = isHighlightedRole(roleName);
    const QFont font = badgeFont(painter.font());
    const QFontMetricsF metrics(font);
    // The 16 is 8 pixels of padding per side. Text 40 wide gives a pill of 56, or 50 if the cell
    // is only 50 wide.
    const qreal width = qMin(rect.width(), metrics.horizontalAdvance(text) + 16);
    const qreal height = metrics.height() + 4;
    // In a cell from 0 to 52 with a font height of 16, the pill is 20 high and starts at 26 - 10 =
    // 16.
    const QRectF pill(rect.left(), rect.center().y() - height / 2, width, height);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor(highlighted));
    painter.drawRoundedRect(pill, 4, 4);
    painter.setFont(font);
    painter.setPen(textColor(highlighted));
    painter.drawText(pill, Qt::AlignCenter, text);
    painter.restore();
}

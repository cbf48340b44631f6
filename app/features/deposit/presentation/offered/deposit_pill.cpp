/*
 * Measures and paints a small rounded label, either as a widget or straight into a table cell.
 * Both ways go through the static pillSize and paintPill, so size and look stay the same in each.
 */
#include "features/deposit/presentation/offered/deposit_pill.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont depositPillFont() {
    // The static functions have no widget to look a theme up from, so the font is taken from the
    // light theme; colours come from the caller.
    return AppTheme::font(AppTheme::lightTheme(), AppTextStyle{10, 600, 1.2});
}

} // namespace

DepositPill::DepositPill(QString label, QColor background, QColor text, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), background_(background), text_(text) {
    setObjectName(QStringLiteral("depositPill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label_);
}

QSize DepositPill::pillSize(const QString& label) {
    const QFontMetricsF metrics(depositPillFont());
    // Rounding up keeps the text from being cut: a 30.2 px wide label gives 31 + 24 = 55 px.
    return {int(std::ceil(metrics.horizontalAdvance(label))) + 24,
            int(std::ceil(metrics.height())) + 6};
}

QSize DepositPill::sizeHint() const {
    return pillSize(label_);
}

void DepositPill::paintPill(QPainter& painter, const QRectF& cell, const QString& label,
                            const QColor& background, const QColor& text) {
    const QSizeF size = pillSize(label);
    const QRectF pill(cell.left(), cell.center().y() - size.height() / 2,
                      std::min(size.width(), cell.width()), size.height());
    // The painter may be a table's own, so its pen, brush and font are put back afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setPen(text);
    painter.setFont(depositPillFont());
    painter.drawText(pill, Qt::AlignCenter, label);
    painter.restore();
}

void DepositPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPill(painter, QRectF(rect()), label_, background_, text_);
}

/*
 * Paints and names one checkable colour button. The checked state, which the owner or a click
 * sets, decides the ring, its width and whether a check is drawn, so painting needs no state
 * beyond the button's own and the colour given at construction.
 */
#include "common_widget/color_picker/color_swatch_dot.h"

#include "shared/assets/svg_pixmap.h"
#include "shared/delta/quill_styles.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>

namespace {
constexpr QRgb kSwatchRing = 0xFF1D2AA6;
constexpr qreal kSwatchRingWidth = 3;
} // namespace

ColorSwatchDot::ColorSwatchDot(const QColor& color, QWidget* parent)
    : QAbstractButton(parent), color_(color) {
    setCheckable(true);
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The hexadecimal value names the colour for assistive technology.
    setAccessibleName(color.name(QColor::HexArgb).toUpper());
}

QColor ColorSwatchDot::checkColor() const {
    return quillContrastOn(color_);
}

void ColorSwatchDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = isChecked() ? kSwatchRingWidth : 1;
    const QColor outline =
        isChecked() ? QColor::fromRgba(kSwatchRing) : ThemeController::themeOf(this).dividerColor;
    // A pen straddles its path, so the disc is inset by half the border. Checked, the path runs
    // from 1.5 to 32.5 and the 3-wide ring ends exactly at the widget's edge instead of being
    // clipped.
    const QRectF disc = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setBrush(color_);
    painter.setPen(QPen(outline, border));
    painter.drawEllipse(disc);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (isChecked()) {
        // Rendered at the screen's pixel ratio to stay sharp, then centred: (34 - 16) / 2 puts it
        // at 9, 9.
        const QPixmap check =
            SvgPixmap::render(QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"),
                              QSize(kCheckSize, kCheckSize), devicePixelRatioF(), checkColor());
        painter.drawPixmap(QPointF((width() - kCheckSize) / 2.0, (height() - kCheckSize) / 2.0),
                           check);
    }
}

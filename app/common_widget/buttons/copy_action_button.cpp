/*
 * Sets up an ink button with the copy icon, and paints the same look for a host that draws it
 * without a widget. Both ways share the size, radius and icon constants and the base class's
 * geometry and wash helpers, so a change to one of these reaches both. The static painters differ
 * only in the state flags they hand to `paintIn`.
 */
#include "common_widget/buttons/copy_action_button.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr char kCopyIcon[] = "assets/svgs/copy_icon.svg";
constexpr qreal kCopyIconSide = 24;
// 2 of padding around the icon.
constexpr QSizeF kCopyBox(28, 28);
constexpr qreal kCopyRadius = 8;

} // namespace

CopyActionButton::CopyActionButton(std::function<void()> onCopy, const QString& tooltip,
                                   QWidget* parent)
    : InkIconButton(QString::fromLatin1(kCopyIcon), parent) {
    setCornerRadius(kCopyRadius);
    setIconSize(kCopyIconSide);
    setBoxSize(kCopyBox);
    setOnTap(std::move(onCopy));
    setTooltip(tooltip);
}

void CopyActionButton::setTooltip(const QString& tooltip) {
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

// The brand colour follows the theme.
QColor CopyActionButton::iconTint() const {
    return appColors(this).brandText;
}

QSize CopyActionButton::restingSize() {
    return kCopyBox.toSize();
}

void CopyActionButton::paintResting(QPainter& painter, const QRect& rect, const QWidget* host) {
    paintIn(painter, rect, host, false, false, false);
}

void CopyActionButton::paintHovered(QPainter& painter, const QRect& rect, const QWidget* host) {
    paintIn(painter, rect, host, false, true, false);
}

void CopyActionButton::paintPressed(QPainter& painter, const QRect& rect, const QWidget* host) {
    // `down` outranks `hovered` in `washShown`, so the wash has 0.15 * 2 / 3 = 0.10 alpha.
    paintIn(painter, rect, host, true, true, false);
}

void CopyActionButton::paintFocused(QPainter& painter, const QRect& rect, const QWidget* host) {
    paintIn(painter, rect, host, false, false, true);
}

void CopyActionButton::paintIn(QPainter& painter, const QRect& rect, const QWidget* host, bool down,
                               bool hovered, bool focused) {
    // As the button paints itself: no fill, the state's wash in its rounded box, the tinted
    // icon in the middle.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The box is centred in `rect` whatever its size: in a 40 × 40 rect at 0, 0 it starts at 6, 6
    // and the 24 px icon at 8, 8.
    const QRectF box = boxRectIn(rect, kCopyBox);
    // At rest the colour is invalid and nothing is filled.
    if (const QColor wash = washShown(washFor(host), down, hovered, focused); wash.isValid()) {
        QPainterPath shape;
        shape.addRoundedRect(box, kCopyRadius, kCopyRadius);
        painter.fillPath(shape, wash);
    }
    CommonSvg::paint(painter, iconRectIn(box, kCopyIconSide), QString::fromLatin1(kCopyIcon),
                     appColors(host).brandText);
    painter.restore();
}

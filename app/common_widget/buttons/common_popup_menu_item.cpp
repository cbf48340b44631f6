/*
 * Measures and paints one menu row and turns mouse events into signals. sizeHint() and
 * paintEvent() share the same paddings, gap and font, so a row at its hinted width shows its label
 * in full and a narrower one elides it. Entering the row emits hovered() and lights it; a left
 * release inside emits triggered() with the stored value. The row neither closes a menu nor knows
 * its neighbours: that is left to whoever listens.
 */
#include "common_widget/buttons/common_popup_menu_item.h"

#include "common_widget/common_svg.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kHeight = 48;
constexpr qreal kPaddingH = 12;
constexpr qreal kGap = 10;

} // namespace

CommonPopupMenuItem::CommonPopupMenuItem(const QColor& textColor, const QString& label,
                                         const QString& iconPath, const QVariant& value,
                                         std::optional<QColor> iconColor, qreal iconSize,
                                         QWidget* parent)
    : QWidget(parent), textColor_(textColor), label_(label), iconPath_(iconPath), value_(value),
      iconColor_(iconColor), iconSize_(iconSize) {
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
}

void CommonPopupMenuItem::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        update();
    }
}

QFont CommonPopupMenuItem::labelFont() const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{14, 500, 1.0});
}

QSize CommonPopupMenuItem::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    // Without an icon its gap goes too, so the label starts at the left padding. With an 18 icon
    // and a label 60.2 wide the sum is 24 + 28 + 60.2 = 112.2, rounded up to 113; rounding down
    // would elide a label that should just fit.
    const qreal iconPart = iconPath_.isEmpty() ? 0 : iconSize_ + kGap;
    return QSize(
        static_cast<int>(std::ceil(kPaddingH * 2 + iconPart + fm.horizontalAdvance(label_))),
        kHeight);
}

QSize CommonPopupMenuItem::minimumSizeHint() const {
    return sizeHint();
}

void CommonPopupMenuItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (highlighted_) {
        QColor wash = ThemeController::themeOf(this).colorScheme.onSurface;
        wash.setAlphaF(0.08f);
        p.fillRect(rect(), wash);
    }
    qreal x = kPaddingH;
    if (!iconPath_.isEmpty()) {
        // Centred in the row: an 18 icon in a height of 48 starts at y 15. The label then begins
        // at x 12 + 18 + 10 = 40.
        const QRectF iconRect(x, (height() - iconSize_) / 2, iconSize_, iconSize_);
        CommonSvg::paint(p, iconRect, iconPath_, iconColor());
        x += iconSize_ + kGap;
    }
    p.setFont(labelFont());
    p.setPen(textColor_);
    const QFontMetricsF fm(p.font());
    // Ends one padding before the right edge; its width is also the limit for eliding.
    const QRectF textRect(x, 0, width() - x - kPaddingH, height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(label_, Qt::ElideRight, textRect.width()));
}

void CommonPopupMenuItem::enterEvent(QEnterEvent* event) {
    // Sent before the row lights itself, so that a directly connected slot which clears highlights
    // cannot leave this row dark.
    emit hovered();
    setHighlighted(true);
    QWidget::enterEvent(event);
}

void CommonPopupMenuItem::leaveEvent(QEvent* event) {
    setHighlighted(false);
    QWidget::leaveEvent(event);
}

void CommonPopupMenuItem::mousePressEvent(QMouseEvent* event) {
    // Accepted so that the matching release is delivered to this row and not to its parent.
    event->accept();
}

void CommonPopupMenuItem::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The last step on this path: a slot may close the menu the row belongs to, so no member
        // is used after it.
        emit triggered(value_);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

/*
 * Draws a clickable menu row by hand and reports its activation through one signal, triggered(),
 * whether it came from the mouse or the keyboard. Entering and leaving flip a single hover flag
 * and ask for a repaint, and painting derives the fill and the shared icon and label colour from
 * that flag. The size hint and the painting use the same font and spacing constants, so the two
 * have to change together.
 */
#include "common_widget/delta_content/link_copy_menu_item_body.h"

#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr QRgb kLinkCopyHoverFill = 0xFF1D2AA6;
constexpr int kLinkCopyPadX = 10;
constexpr int kLinkCopyIcon = 16;
constexpr int kLinkCopyGap = 8;
constexpr qreal kLinkCopyRadius = 5;
} // namespace

LinkCopyMenuItemBody::LinkCopyMenuItemBody(const QString& label, QWidget* parent)
    : QWidget(parent), label_(label) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Lets the row take focus by Tab as well as by click; without focus keyPressEvent() would not
    // be reached.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

QColor LinkCopyMenuItemBody::foregroundColor() const {
    return hovered_ ? QColor(Qt::white) : ThemeController::themeOf(this).colorScheme.onSurface;
}

QFont LinkCopyMenuItemBody::labelFont() const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 400, 1.0});
}

QSize LinkCopyMenuItemBody::sizeHint() const {
    const int text = QFontMetrics(labelFont()).horizontalAdvance(label_);
    // Padding on both sides, icon and gap take 44 pixels, so a label 60 wide asks for 104.
    return {2 * kLinkCopyPadX + kLinkCopyIcon + kLinkCopyGap + text, kHeight};
}

void LinkCopyMenuItemBody::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill goes first, since the icon and the label are drawn on top of it.
    if (hovered_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kLinkCopyHoverFill));
        painter.drawRoundedRect(QRectF(rect()), kLinkCopyRadius, kLinkCopyRadius);
    }
    const QColor foreground = foregroundColor();
    const QPixmap icon =
        SvgPixmap::render(QStringLiteral("assets/svgs/copy_icon.svg"),
                          QSize(kLinkCopyIcon, kLinkCopyIcon), devicePixelRatioF(), foreground);
    // Centred vertically: (32 - 16) / 2 puts the icon 8 pixels from the top.
    painter.drawPixmap(QPointF(kLinkCopyPadX, (height() - kLinkCopyIcon) / 2.0), icon);
    painter.setFont(labelFont());
    painter.setPen(foreground);
    // The label starts at 10 + 16 + 8 = 34 and ends 10 before the right edge, matching sizeHint().
    const QRect text =
        rect().adjusted(kLinkCopyPadX + kLinkCopyIcon + kLinkCopyGap, 0, -kLinkCopyPadX, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label_);
}

void LinkCopyMenuItemBody::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    hovered_ = true;
    update();
}

void LinkCopyMenuItemBody::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hovered_ = false;
    update();
}

void LinkCopyMenuItemBody::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the row and released outside does not trigger it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit triggered();
        // Leaving without the base class keeps the event accepted, so it does not go on to the
        // parent widget; keyPressEvent() does the same.
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void LinkCopyMenuItemBody::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        emit triggered();
        return;
    }
    QWidget::keyPressEvent(event);
}

/*
 * Paints a round tick target and turns a left click, Enter or Space into onTap_, and a context
 * menu request into onLongPress_. ticked_ is set at construction and a tap does not change it, so
 * showing another state takes a new badge. A click spans two handlers that share pressed_: the
 * press sets it, and the release reads and clears it.
 */
#include "features/conversation/presentation/widgets/bubble/message_tick_badge.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

MessageTickBadge::MessageTickBadge(bool ticked, std::function<void()> onTap,
                                   std::function<void(QPoint centre)> onLongPress, QWidget* parent)
    : QWidget(parent), ticked_(ticked), onTap_(std::move(onTap)),
      onLongPress_(std::move(onLongPress)) {
    setObjectName(QStringLiteral("tickBadge"));
    setFixedSize(kTargetSize, kTargetSize);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab only; clicking the badge does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    keyboard_focus::track();
}

QPoint MessageTickBadge::centreOnScreen() const {
    return mapToGlobal(QPoint(0, 0)) + QPoint(width() / 2, height() / 2);
}

void MessageTickBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // Centred in the target: (44 - 26) / 2 = 9, so the circle runs from 9 to 35 both ways.
    const QRectF circle((width() - kCircleSize) / 2.0, (height() - kCircleSize) / 2.0, kCircleSize,
                        kCircleSize);
    QColor fill = ticked_ ? appColors(this).brandTintStrongBg : theme.colorScheme.surface;
    // In a dark theme this replaces either fill, so ticked and unticked differ there only by what
    // is drawn inside.
    if (theme.isDark()) {
        fill = theme.colorScheme.surfaceContainerHighest();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    if (theme.isDark()) {
        QColor ring = theme.colorScheme.onSurfaceVariant();
        ring.setAlphaF(0.28);
        painter.setPen(QPen(ring, 1));
        painter.setBrush(Qt::NoBrush);
        // Pulled in by half the pen's width, so the 1 px stroke ends on the circle's edge and not
        // outside it.
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (ticked_) {
        painter.setFont(withTextStyle(painter.font(), appTextTheme().bodyLarge));
        painter.setPen(theme.colorScheme.onSurface);
        // Nudged so the emoji sits optically centred.
        painter.drawText(circle.translated(2, -1), Qt::AlignCenter, QStringLiteral("✅"));
    } else {
        const QRectF icon(circle.center().x() - 8, circle.center().y() - 8, 16, 16);
        CommonSvg::paint(painter, icon, QStringLiteral("assets/svgs/quick_react_check_icon.svg"));
    }
    // The focus ring stands 2 px outside the circle: 30 px across, with a radius of 13 + 2 = 15.
    keyboard_focus::paintRing(painter, this, circle.adjusted(-2, -2, 2, 2), kCircleSize / 2.0 + 2);
}

void MessageTickBadge::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        if (onTap_) {
            onTap_();
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MessageTickBadge::mousePressEvent(QMouseEvent* event) {
    // Pressing another button clears the flag, so left down, right down, left up is not a tap.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void MessageTickBadge::mouseReleaseEvent(QMouseEvent* event) {
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    event->accept();
    // The callback comes last, with the state already settled: nothing of the badge is touched
    // after it, even if the tap rebuilds the row.
    if (tap && onTap_) {
        onTap_();
    }
}

void MessageTickBadge::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (onLongPress_) {
        // Reports the badge's centre and not the event's position, so a request from the keyboard
        // and one from the mouse anchor at the same point.
        onLongPress_(centreOnScreen());
    }
}

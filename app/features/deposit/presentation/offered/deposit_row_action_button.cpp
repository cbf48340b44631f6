/*
 * Paints an outlined box with either an icon or a turning arc, and runs a callback when tapped.
 * The busy flag decides both what is painted and whether a tap counts. A timer that lives just as
 * long as the busy state advances the arc.
 */
#include "features/deposit/presentation/offered/deposit_row_action_button.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

DepositRowActionButton::DepositRowActionButton(QString icon, const QString& tooltip,
                                               std::function<void()> onTap, bool busy,
                                               QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("depositRowActionButton"));
    setFixedSize(boxWidth, boxHeight);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setBusy(busy);
}

void DepositRowActionButton::setBusy(bool busy) {
    busy_ = busy;
    setCursor(busy_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Checking the timer id makes repeated calls harmless: a second setBusy(true) starts no second
    // timer, and 0 stands for none running.
    if (busy_ && !spinTimer_) {
        spinTimer_ = startTimer(16);
    } else if (!busy_ && spinTimer_) {
        killTimer(spinTimer_);
        spinTimer_ = 0;
    }
    update();
}

void DepositRowActionButton::tap() {
    if (!busy_ && onTap_) {
        onTap_();
    }
}

void DepositRowActionButton::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colors.divider, 1));
    painter.setBrush(Qt::NoBrush);
    // The half pixel inset centres the 1 px line on whole pixels and keeps it inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // Centres the icon: (30 - 16) / 2 = 7 px from the left, (28 - 16) / 2 = 6 px from the top.
    const QRectF icon((boxWidth - iconSize) / 2.0, (boxHeight - iconSize) / 2.0, iconSize,
                      iconSize);
    if (!busy_) {
        CommonSvg::paint(painter, icon, icon_, theme.colors.accent);
        return;
    }
    QPen arc(theme.colors.accent, 2);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts arcs in sixteenths of a degree, anticlockwise, so the negated start turns the
    // three-quarter arc clockwise.
    painter.drawArc(icon.adjusted(1, 1, -1, -1), -angle_ * 16, 270 * 16);
}

void DepositRowActionButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
    QWidget::mouseReleaseEvent(event);
}

void DepositRowActionButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() == spinTimer_ && isVisible()) {
        // A full turn takes 360 / 12 = 30 ticks of 16 ms, about half a second. The angle holds
        // still while the button is hidden.
        angle_ = (angle_ + 12) % 360;
        update();
    }
}

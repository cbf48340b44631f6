/*
 * Draws a small icon button in one of two shapes and runs a callback when it is pressed. Mouse and
 * keyboard both end in tap(), which may also be called directly.
 */
#include "features/token_management/presentation/widgets/token_row_action_button.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TokenRowActionButton::TokenRowActionButton(QString icon, const QString& tooltip,
                                           std::function<void()> onTap, bool compact,
                                           QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), onTap_(std::move(onTap)), compact_(compact) {
    setObjectName(QStringLiteral("tokenRowActionButton"));
    if (compact_) {
        setFixedSize(22, 22);
    } else {
        setFixedSize(30, 28);
    }
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TokenRowActionButton::tap() {
    // A button without a callback can still be pressed, with no effect.
    if (onTap_) {
        onTap_();
    }
}

void TokenRowActionButton::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1 px outline on pixel centres, so its straight sides stay
    // sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (compact_) {
        painter.setPen(hasFocus() ? QPen(theme.colors.accent, 1.5) : Qt::NoPen);
        painter.setBrush(theme.colors.brandTintBg);
        painter.drawEllipse(box);
        // 4.5 + 13 + 4.5 fills the 22 px width, so the icon is centred.
        CommonSvg::paint(painter, QRectF(4.5, 4.5, 13, 13), icon_, theme.colors.accent);
        return;
    }
    painter.setPen(QPen(hasFocus() ? theme.colors.accent : theme.colors.divider, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 5, 5);
    CommonSvg::paint(painter, QRectF((width() - 16) / 2.0, (height() - 16) / 2.0, 16, 16), icon_,
                     theme.colors.accent);
}

void TokenRowActionButton::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release and only inside the button, so a press can be cancelled by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
    QWidget::mouseReleaseEvent(event);
}

void TokenRowActionButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        tap();
        // Returning here keeps the handled key from QWidget, which would ignore it and let it
        // travel on to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

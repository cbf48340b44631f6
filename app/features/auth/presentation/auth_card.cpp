/*
 * Stacks its children in a column and paints its own rounded background and border in the colours
 * of the theme. The constructor installs the layout before it adds a child, because addChild and
 * addSpacing cast the result of layout() to QVBoxLayout without a check; the card must keep that
 * layout type.
 */
#include "features/auth/presentation/auth_card.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal kAuthCardRadius = 6;
} // namespace

AuthCard::AuthCard(const QList<QWidget*>& children, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("authCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    for (QWidget* child : children) {
        addChild(child);
    }
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0x1D / 255.0, 0x2A / 255.0, 0xA6 / 255.0, 0.1));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(10);
    setGraphicsEffect(shadow);
}

void AuthCard::addChild(QWidget* child) {
    static_cast<QVBoxLayout*>(layout())->addWidget(child);
}

void AuthCard::addSpacing(int height) {
    static_cast<QVBoxLayout*>(layout())->addSpacing(height);
}

void AuthCard::paintEvent(QPaintEvent*) {
    // Looked up on each paint, so a repaint is enough to pick up another theme.
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool dark = theme.isDark();
    const QColor fill = dark ? theme.colorScheme.surfaceContainerHigh() : theme.colorScheme.surface;
    const QColor border =
        dark ? theme.colorScheme.surfaceContainerHighest() : QColor::fromRgba(0xFFEBEDFF);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1-pixel pen inside the widget: at a width of 100 the path
    // runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAuthCardRadius,
                        kAuthCardRadius);
    painter.fillPath(path, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
}

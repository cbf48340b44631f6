/*
 * Measures and paints a wrapped, centred text in the theme's small body style. The size hints,
 * heightForWidth and paintEvent share textFont and kFlags, so the lines measured are the lines
 * drawn. Changes that can alter the size call updateGeometry as well as update.
 */
#include "common_widget/overlays/tooltip_text.h"

#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
constexpr int kUnbounded = 1 << 20;

} // namespace

TooltipText::TooltipText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setObjectName(QStringLiteral("TooltipText"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void TooltipText::setText(const QString& text) {
    if (text_ == text) {
        return;
    }
    text_ = text;
    // Tells the surrounding layout to ask for the hints again; inside a PopoverCard the resulting
    // layout request leads to the owner's relayout. A repaint alone would draw the new text in the
    // old size.
    updateGeometry();
    update();
}

QFont TooltipText::textFont() const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    AppTextStyle style = theme.textTheme.bodySmall;
    style.size = 12;
    return AppTheme::font(theme, style);
}

QSize TooltipText::sizeHint() const {
    const QFontMetrics metrics(textFont());
    // One line per paragraph when there is room; the card narrows it when not.
    const QRect natural = metrics.boundingRect(QRect(0, 0, kUnbounded, kUnbounded), kFlags, text_);
    // One spare pixel keeps the hinted width off the exact wrapping limit: a text 120 wide asks
    // for 121.
    return {natural.width() + 1, natural.height()};
}

// No minimum width, so a layout can narrow the text freely and let it wrap.
QSize TooltipText::minimumSizeHint() const {
    return {0, QFontMetrics(textFont()).height()};
}

int TooltipText::heightForWidth(int width) const {
    const QFontMetrics metrics(textFont());
    return metrics.boundingRect(QRect(0, 0, std::max(1, width), kUnbounded), kFlags, text_)
        .height();
}

void TooltipText::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(theme.colorScheme.onSurface);
    painter.drawText(rect(), kFlags, text_);
}

void TooltipText::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

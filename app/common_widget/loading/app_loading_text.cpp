/*
 * Shows one line of text with a moving highlight. Each paint draws the text into an off-screen
 * mask, and paintShimmer replaces the mask's colour with a gradient placed by the controller's
 * current value. Text, theme and controller changes only schedule this work, so nothing rendered
 * is kept between frames.
 */
#include "common_widget/loading/app_loading_text.h"

#include "common_widget/loading/repeating_animation.h"
#include "common_widget/loading/shimmer_gradient.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

AppLoadingText::AppLoadingText(const QString& text, qreal fontSize, int fontWeight, int durationMs,
                               QWidget* parent)
    : QWidget(parent), text_(text), fontSize_(fontSize), fontWeight_(fontWeight),
      controller_(new RepeatingAnimation(this, durationMs)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(controller_, &RepeatingAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

// The size hint depends on the text, so the layout has to be told as well as the widget repainted.
void AppLoadingText::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

qreal AppLoadingText::animationValue() const {
    return controller_->value();
}

void AppLoadingText::setAnimationValue(qreal t) {
    controller_->setValue(t);
}

bool AppLoadingText::isAnimating() const {
    return controller_->isRunning();
}

// Same hue as highlightColor() at a third of its opacity. The factor scales the theme colour's own
// alpha, so an already translucent colour stays proportionally fainter.
QColor AppLoadingText::baseColor() const {
    QColor c = ThemeController::themeOf(this).colorScheme.onSurface;
    c.setAlphaF(c.alphaF() * 0.3f);
    return c;
}

QColor AppLoadingText::highlightColor() const {
    QColor c = ThemeController::themeOf(this).colorScheme.onSurface;
    c.setAlphaF(c.alphaF() * 0.9f);
    return c;
}

QFont AppLoadingText::textFont() const {
    AppTextStyle style;
    style.size = std::max(1, static_cast<int>(std::lround(fontSize_)));
    style.weight = fontWeight_;
    return AppTheme::font(ThemeController::themeOf(this), style);
}

QSize AppLoadingText::sizeHint() const {
    const QFontMetricsF fm(textFont());
    return QSize(static_cast<int>(std::ceil(fm.horizontalAdvance(text_))),
                 static_cast<int>(std::ceil(fm.height())));
}

// A width of 0 lets a layout squeeze the widget below its text; paintEvent then shortens the text
// with an ellipsis. The height never gives way.
QSize AppLoadingText::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void AppLoadingText::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // Allocated in device pixels but tagged with the ratio, so drawing below uses logical
    // coordinates: 100 x 20 at ratio 1.5 gives a 150 x 30 image and sharp text.
    QImage mask(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(dpr);
    mask.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the mask is read. White is arbitrary, as only
        // the mask's alpha reaches the screen.
        QPainter p(&mask);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(textFont());
        p.setPen(Qt::white);
        const QFontMetricsF fm(p.font());
        const QString shown = fm.elidedText(text_, Qt::ElideRight, width());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    QPainter painter(this);
    paintShimmer(painter, rect(), mask, controller_->value(), baseColor(), highlightColor());
}

void AppLoadingText::changeEvent(QEvent* event) {
    // A font change can alter the text's measurements, so a new size is requested too; the
    // themeChanged connection only repaints.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

/*
 * Draws a turning arc whose angles come from one looping 0-to-1 animation, each step of which
 * requests a repaint. The animation runs only between show and hide events. The colour is looked
 * up at each paint, so a theme change needs just an update.
 */
#include "common_widget/app_loading_indicator.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QGridLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Length of one animation loop, during which paintEvent() turns the arc through 720 degrees.
constexpr int kTurnMs = 1400;

} // namespace

AppLoadingIndicator::AppLoadingIndicator(qreal size, qreal strokeWidth, const QColor& color,
                                         QWidget* parent)
    : QWidget(parent), size_(size), strokeWidth_(strokeWidth), color_(color),
      spin_(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks pass through to the widget beneath, such as a button showing the spinner.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up so that a fractional size is not cut off: 17.5 gives an 18-pixel box.
    const int side = int(std::ceil(size_));
    setFixedSize(side, side);
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(kTurnMs);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QWidget* AppLoadingIndicator::centered(qreal size, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The invalid colour selects the theme's accent in effectiveColor().
    layout->addWidget(new AppLoadingIndicator(size, 3, QColor(), box), 0, 0, Qt::AlignCenter);
    return box;
}

QWidget* AppLoadingIndicator::fullScreen(QWidget* parent) {
    QWidget* page = centered(35, parent);
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Window);
    return page;
}

QColor AppLoadingIndicator::effectiveColor() const {
    return color_.isValid() ? color_ : appColors(this).accent;
}

void AppLoadingIndicator::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize AppLoadingIndicator::sizeHint() const {
    const int side = int(std::ceil(size_));
    return {side, side};
}

void AppLoadingIndicator::paintEvent(QPaintEvent*) {
    const qreal t = spin_->currentValue().toDouble();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(effectiveColor(), strokeWidth_);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    // The pen is centred on its path, so half the stroke is taken off each side: size 35 with
    // stroke 3 leaves a 32 × 32 arc box.
    const qreal inset = strokeWidth_ / 2;
    const QRectF arcRect = QRectF(0, 0, size_, size_).adjusted(inset, inset, -inset, -inset);
    // The arc grows and shrinks while the whole turns, like the platform spinners.
    const qreal sweep = 30 + 240 * (0.5 + 0.5 * std::cos(t * 2 * M_PI));
    // Two whole turns per loop end where they began. The negative sign means clockwise, and
    // drawArc() counts in sixteenths of a degree: t = 0.25 gives -180 degrees, passed as -2880.
    const qreal start = -t * 720;
    painter.drawArc(arcRect, int(start * 16), int(-sweep * 16));
}

void AppLoadingIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    spin_->start();
}

void AppLoadingIndicator::hideEvent(QHideEvent* event) {
    // Stopping saves timer ticks while nothing is visible; the next show starts again from t = 0.
    spin_->stop();
    QWidget::hideEvent(event);
}

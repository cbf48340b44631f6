#include "features/business_infra/presentation/widgets/business_infra_canvas.h"

#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/widgets/business_infra_grid_painter.h"
#include "features/business_infra/presentation/widgets/business_infra_zoom_panel.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/theme_controller.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// About 60 frames a second for the view animation and the flowing dashes.
constexpr int kBusinessCanvasFrameMs = 16;
constexpr int kDashPeriodMs = 1000;
// The wheel's rate: one notch (120) zooms by about 1.2.
constexpr double kWheelZoomPerNotch = 1.2;

double clampScale(double s) {
    return std::clamp(s, BusinessInfraCanvas::kMinScale, BusinessInfraCanvas::kMaxScale);
}

QTransform viewOf(double s, double tx, double ty) {
    return QTransform(s, 0, 0, s, tx, ty);
}

double easeOutCubic(double t) {
    const double u = 1 - t;
    return 1 - u * u * u;
}

} // namespace

BusinessInfraCanvas::BusinessInfraCanvas(ProviderContainer& container, TimeSource& time,
                                         QWidget* parent)
    : QWidget(parent), container_(container), time_(time), view_(defaultView()) {
    setObjectName(QStringLiteral("businessInfraCanvas"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    panel_ = new BusinessInfraZoomPanel({.onZoomIn = [this] { zoomBy(kZoomStep); },
                                         .onZoomOut = [this] { zoomBy(1 / kZoomStep); },
                                         .onFit = [this] { fitView(); },
                                         .onReset = [this] { resetView(); }},
                                        this);
    container_.listen(businessInfraProvider, this, [this] { update(); });
    container_.listen(businessConnectModeProvider, this, [this] { updateCursor(); });
    container_.listen(businessLinkSourceProvider, this, [this] { updateCursor(); });
    updateCursor();
    // Every new canvas starts at the default view and overwrites whatever was stored.
    time_.singleShot(0, this, [this] { publishTransform(); });
}

BusinessInfraCanvas::~BusinessInfraCanvas() {
    stopAnimation();
    if (dashTimer_ != 0) {
        time_.cancel(dashTimer_);
    }
}

QTransform BusinessInfraCanvas::defaultView() {
    const BusinessInfraCanvasTransform view;
    return viewOf(view.scale, view.panX - kWorldOrigin * view.scale,
                  view.panY - kWorldOrigin * view.scale);
}

BusinessInfraCanvasTransform BusinessInfraCanvas::publishedView() const {
    const double s = std::max(std::abs(view_.m11()), std::abs(view_.m22()));
    return {s, view_.dx() + kWorldOrigin * s, view_.dy() + kWorldOrigin * s};
}

void BusinessInfraCanvas::publishTransform() {
    container_.read(businessInfraViewTransformProvider).set(publishedView());
}

void BusinessInfraCanvas::applyTransform(const BusinessInfraCanvasTransform& view) {
    stopAnimation();
    const double s = clampScale(view.scale);
    setView(viewOf(s, view.panX - kWorldOrigin * s, view.panY - kWorldOrigin * s));
    publishTransform();
}

void BusinessInfraCanvas::setView(const QTransform& view) {
    view_ = view;
    panel_->setScale(view_.m11());
    update();
}

void BusinessInfraCanvas::zoomBy(double factor) {
    const QPointF centre(viewportSize_.width() / 2, viewportSize_.height() / 2);
    zoomAbout(centre, factor, true);
}

void BusinessInfraCanvas::zoomAbout(QPointF anchor, double factor, bool animated) {
    const double s = view_.m11();
    const double next = clampScale(factor * s);
    if (next == s) {
        return;
    }
    const double k = next / s;
    const QTransform target = viewOf(next, anchor.x() + (view_.dx() - anchor.x()) * k,
                                     anchor.y() + (view_.dy() - anchor.y()) * k);
    if (animated) {
        animateViewTo(target);
    } else {
        setView(target);
    }
}

void BusinessInfraCanvas::zoomTo100() {
    const double s = view_.m11();
    if (s != 1.0) {
        zoomBy(1.0 / s);
    }
}

void BusinessInfraCanvas::resetView() {
    animateViewTo(defaultView());
}

void BusinessInfraCanvas::fitView() {
    const QList<BusinessCard>& cards = container_.read(businessInfraProvider).state().cards;
    const double aw = viewportSize_.width() - 2 * kFitMargin;
    const double ah = viewportSize_.height() - 2 * kFitMargin;
    if (cards.isEmpty() || viewportSize_.isEmpty() || aw <= 0 || ah <= 0) {
        resetView();
        return;
    }
    QRectF box;
    const auto all = rects(cards);
    for (const QRectF& rect : *all) {
        box = box.isNull() ? rect : box.united(rect);
    }
    const double s = clampScale(std::min(aw / box.width(), ah / box.height()));
    const double left = kFitMargin + (aw - box.width() * s) / 2;
    const double top = kFitMargin + (ah - box.height() * s) / 2;
    animateViewTo(viewOf(s, left - box.left() * s, top - box.top() * s));
}

void BusinessInfraCanvas::animateViewTo(const QTransform& target) {
    animationStart_ = view_;
    animationEnd_ = target;
    animationStartedMs_ = time_.elapsedMs();
    if (animationTimer_ == 0) {
        animationTimer_ =
            time_.periodic(kBusinessCanvasFrameMs, this, [this] { onZoomAnimTick(); });
    }
}

void BusinessInfraCanvas::onZoomAnimTick() {
    const double t = std::clamp(
        static_cast<double>(time_.elapsedMs() - animationStartedMs_) / kAnimationMs, 0.0, 1.0);
    if (t >= 1.0) {
        stopAnimation();
        setView(animationEnd_);
        publishTransform();
        return;
    }
    const double e = easeOutCubic(t);
    const auto lerp = [e](double a, double b) { return a + (b - a) * e; };
    setView(viewOf(lerp(animationStart_.m11(), animationEnd_.m11()),
                   lerp(animationStart_.dx(), animationEnd_.dx()),
                   lerp(animationStart_.dy(), animationEnd_.dy())));
}

void BusinessInfraCanvas::stopAnimation() {
    if (animationTimer_ != 0) {
        time_.cancel(animationTimer_);
        animationTimer_ = 0;
    }
}

std::shared_ptr<const BusinessCardRects>
BusinessInfraCanvas::rects(const QList<BusinessCard>& cards) const {
    auto map = std::make_shared<BusinessCardRects>();
    map->reserve(cards.size());
    for (const BusinessCard& card : cards) {
        const QSizeF size = cardSizes_.value(card.id, kDefaultCardSize);
        map->insert(card.id, QRectF(card.position + QPointF(kWorldOrigin, kWorldOrigin), size));
    }
    return map;
}

void BusinessInfraCanvas::setCardSizes(QHash<QString, QSizeF> sizes) {
    cardSizes_ = std::move(sizes);
    update();
}

double BusinessInfraCanvas::dashPhase() const {
    return static_cast<double>(time_.elapsedMs() % kDashPeriodMs) / kDashPeriodMs;
}

void BusinessInfraCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    painter.setTransform(view_);
    const QColor base = theme.colorScheme.onSurfaceVariant();
    BusinessInfraGridPainter(view_, viewportSize_,
                             BusinessInfraGridPainter::dotColorFor(base, theme.isDark()),
                             BusinessInfraGridPainter::lineColorFor(base))
        .paint(painter);
    const BusinessInfraState& canvas = container_.read(businessInfraProvider).state();
    BusinessConnectionPaint links;
    links.connections = canvas.connections;
    links.rects = rects(canvas.cards);
    links.dashPhase = dashPhase();
    links.linkColor = appColors(this).accent;
    links.linkSourceId = container_.read(businessLinkSourceProvider).state();
    BusinessConnectionPainter(std::move(links)).paint(painter);
}

void BusinessInfraCanvas::resizeEvent(QResizeEvent*) {
    viewportSize_ = size();
    panel_->adjustSize();
    panel_->move(width() - kPanelInset - panel_->width(),
                 height() - kPanelInset - panel_->height());
}

void BusinessInfraCanvas::showEvent(QShowEvent*) {
    if (dashTimer_ == 0) {
        dashTimer_ = time_.periodic(kBusinessCanvasFrameMs, this, [this] { update(); });
    }
}

void BusinessInfraCanvas::hideEvent(QHideEvent*) {
    if (dashTimer_ != 0) {
        time_.cancel(dashTimer_);
        dashTimer_ = 0;
    }
}

void BusinessInfraCanvas::beginGesture() {
    stopAnimation();
    interacting_ = true;
    updateCursor();
}

void BusinessInfraCanvas::endGesture() {
    interacting_ = false;
    updateCursor();
    publishTransform();
}

void BusinessInfraCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    panFrom_ = event->position();
    beginGesture();
}

void BusinessInfraCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!panFrom_) {
        return;
    }
    // Panning has no bounds: the world may leave the viewport entirely.
    const QPointF delta = event->position() - *panFrom_;
    panFrom_ = event->position();
    setView(viewOf(view_.m11(), view_.dx() + delta.x(), view_.dy() + delta.y()));
}

void BusinessInfraCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !panFrom_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    panFrom_.reset();
    endGesture();
}

void BusinessInfraCanvas::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        return;
    }
    beginGesture();
    zoomAbout(event->position(), std::pow(kWheelZoomPerNotch, notches), false);
    endGesture();
    event->accept();
}

bool BusinessInfraCanvas::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            beginGesture();
            return true;
        case Qt::ZoomNativeGesture:
            zoomAbout(gesture->position(), 1.0 + gesture->value(), false);
            return true;
        case Qt::EndNativeGesture:
            endGesture();
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void BusinessInfraCanvas::updateCursor() {
    const bool linking = container_.read(businessConnectModeProvider).state() ||
                         container_.read(businessLinkSourceProvider).state().has_value();
    setCursor(linking ? Qt::CrossCursor : interacting_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

/*
 * Shows a widget through a scaling graphics view, so that it can be enlarged without a new layout.
 * The constructor hands the widget to a scene through a proxy; setZoom(), called directly or from
 * Ctrl + wheel, then scales the view's transform. fitContent() ties the proxy and the scene to the
 * view's size after construction, zooming and resizing.
 */
#include "common_widget/rich_text/quill_zoom_view.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr qreal kWheelStep = 1.1;
}

QuillZoomView::QuillZoomView(QWidget* content, QWidget* parent)
    : QGraphicsView(parent), content_(content) {
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
    auto* scene = new QGraphicsScene(this);
    // addWidget() takes top-level widgets, so the old parent has to be let go first.
    content->setParent(nullptr);
    content->setAttribute(Qt::WA_TranslucentBackground);
    proxy_ = scene->addWidget(content);
    setScene(scene);
    setFocusProxy(content);
    fitContent();
}

void QuillZoomView::setZoom(qreal zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (qFuzzyCompare(zoom, zoom_)) {
        return;
    }
    zoom_ = zoom;
    setTransform(QTransform::fromScale(zoom_, zoom_));
    fitContent();
}

void QuillZoomView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fitContent();
}

void QuillZoomView::fitContent() {
    // The area keeps the size of the view at zoom 1 whatever the zoom.
    const QSize size = maximumViewportSize();
    // This size leaves scroll bars out of account, so their appearing does not shrink the content.
    proxy_->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
}

void QuillZoomView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0) {
            // Two notches up from zoom 1 give 1.1 * 1.1 = 1.21.
            setZoom(zoom_ * std::pow(kWheelStep, steps));
        }
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

/*
 * Collects pen strokes from mouse and touch and paints the one in progress above the image. Both
 * kinds of input go through pointerDown(), pointerMove() and pointerUp(), which tell pointers
 * apart by id and follow a single drawing pointer. Points are kept as fractions of the whole size,
 * so a stroke does not depend on how large the image is shown. When the drawing pointer lifts, the
 * finished stroke goes to the editor's notifier and the live one is gone.
 */
#include "features/image_markup/presentation/widgets/draw_edit_surface.h"

#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_painters.h"
#include "features/image_markup/presentation/widgets/surface_geometry.h"
#include "framework/state/provider_container.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
#include <utility>

namespace {

// A stroke of pen size n is n / 979 of the shown image's width wide.
constexpr double kPenWidthDivisor = 979;
// The mouse is one pointer; touch points keep their own ids, which are never negative.
constexpr int kMousePointer = -1;

} // namespace

DrawEditSurface::DrawEditSurface(ProviderContainer& container, ImageMarkupEditorKey key,
                                 QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // The callback has nothing to do, but the provider is disposed when nothing watches it, and
    // this listener keeps the editor alive while the surface exists.
    container_.listen(imageEditNotifierProvider(key_), this, [](const ImageEditState&) {});
}

void DrawEditSurface::setWholeSize(QSizeF wholeSize) {
    wholeSize_ = wholeSize;
    update();
}

bool DrawEditSurface::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        for (const QEventPoint& point : touch->points()) {
            if (event->type() == QEvent::TouchCancel) {
                pointerUp(point.id());
                continue;
            }
            switch (point.state()) {
            case QEventPoint::Pressed:
                pointerDown(point.id(), point.position());
                break;
            case QEventPoint::Updated:
                pointerMove(point.id(), point.position());
                break;
            case QEventPoint::Released:
                pointerUp(point.id());
                break;
            default:
                break;
            }
        }
        // Qt sends the rest of a touch sequence only to a widget that accepted its beginning, and
        // makes no mouse events from an accepted touch, so a finger is not counted twice.
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void DrawEditSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pointerDown(kMousePointer, event->position());
    }
}

void DrawEditSurface::mouseMoveEvent(QMouseEvent* event) {
    // No button test is needed: without a press before it there is no drawing pointer, and the
    // move is dropped.
    pointerMove(kMousePointer, event->position());
}

void DrawEditSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pointerUp(kMousePointer);
    }
}

void DrawEditSurface::paintEvent(QPaintEvent*) {
    if (!liveStroke_) {
        return;
    }
    QPainter painter(this);
    LiveStrokePainter{&liveStroke_}.paint(painter, wholeSize_);
}

void DrawEditSurface::pointerDown(int id, QPointF point) {
    ++pointersDown_;
    // The count covers fingers that do not draw. After a second finger has cancelled the stroke,
    // the one left down draws nothing, and a new stroke can begin only after the count is back at
    // zero.
    if (pointersDown_ > 1) {
        cancelStroke();
        return;
    }
    if (drawingPointer_) {
        return;
    }
    // Colour and size are taken at the press, so a change of either during the stroke applies from
    // the next one on.
    const ImageEditState& state = container_.read(imageEditNotifierProvider(key_)).state();
    drawingPointer_ = id;
    liveStroke_ = ImageMarkupStroke{
        {normalised(point)}, state.strokeColor, state.strokeSize / kPenWidthDivisor};
    update();
}

void DrawEditSurface::pointerMove(int id, QPointF point) {
    if (!drawingPointer_ || *drawingPointer_ != id || !liveStroke_) {
        return;
    }
    // The live stroke is this surface's alone, so it grows in place rather than by `plus`,
    // which would copy every point on each move.
    liveStroke_->points.append(normalised(point));
    update();
}

void DrawEditSurface::pointerUp(int id) {
    // A release without a counted press must not push the count below zero, or the next second
    // finger would pass as the first.
    pointersDown_ = std::max(0, pointersDown_ - 1);
    if (!drawingPointer_ || *drawingPointer_ != id) {
        return;
    }
    // The live stroke is taken out before the notifier is called, so whatever reacts to the new
    // state finds the surface already idle. A tap without movement is added too, as a stroke of
    // one point.
    std::optional<ImageMarkupStroke> taken = std::exchange(liveStroke_, std::nullopt);
    drawingPointer_.reset();
    update();
    if (taken) {
        container_.read(imageEditNotifierProvider(key_)).addStroke(*taken);
    }
}

void DrawEditSurface::cancelStroke() {
    // The count of pointers is left alone, as the fingers are still down and their releases will
    // lower it.
    drawingPointer_.reset();
    liveStroke_.reset();
    update();
}

QPointF DrawEditSurface::normalised(QPointF point) const {
    // Without a usable size the point falls back to the origin instead of dividing by zero.
    // Otherwise 300 on a width of 400 gives 0.75, and a pointer dragged outside is held at the
    // border.
    if (!isUsableSize(wholeSize_)) {
        return {};
    }
    return {std::clamp(point.x() / wholeSize_.width(), 0.0, 1.0),
            std::clamp(point.y() / wholeSize_.height(), 0.0, 1.0)};
}

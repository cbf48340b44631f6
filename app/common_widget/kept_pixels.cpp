/*
 * Decides whether a painter's state lets kept pixels be copied one to one, and where they go:
 * unrotated, scaled exactly by a whole device pixel ratio, opaque and in plain source-over mode.
 */
#include "common_widget/kept_pixels.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <cmath>

std::optional<KeptPixelPlace> keptPixelPlace(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device) {
        return std::nullopt;
    }
    const qreal ratio = device->devicePixelRatioF();
    const QTransform transform = painter.deviceTransform();
    if (ratio < 1 || ratio != std::floor(ratio) || transform.type() > QTransform::TxScale ||
        transform.m11() != ratio || transform.m22() != ratio || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return std::nullopt;
    }
    // Floor keeps the phase from 0 up to 1 for negative offsets too: -0.25 gives pixel -1 and
    // phase 0.75.
    const QPoint pixel(int(std::floor(transform.dx())), int(std::floor(transform.dy())));
    const QPointF phase(transform.dx() - pixel.x(), transform.dy() - pixel.y());
    // Off the grid, a kept picture may round apart from drawing there.
    if (phase.x() * 64 != std::floor(phase.x() * 64) ||
        phase.y() * 64 != std::floor(phase.y() * 64)) {
        return std::nullopt;
    }
    return KeptPixelPlace{int(ratio), pixel, phase};
}

std::optional<int> keptPixelRatio(const QPainter& painter) {
    const std::optional<KeptPixelPlace> place = keptPixelPlace(painter);
    if (!place || !place->phase.isNull()) {
        return std::nullopt;
    }
    return place->ratio;
}

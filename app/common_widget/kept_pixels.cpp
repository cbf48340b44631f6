#include "common_widget/kept_pixels.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <cmath>

std::optional<int> keptPixelRatio(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device) {
        return std::nullopt;
    }
    const qreal ratio = device->devicePixelRatioF();
    const QTransform transform = painter.deviceTransform();
    if (ratio < 1 || ratio != std::floor(ratio) || transform.type() > QTransform::TxScale ||
        transform.m11() != ratio || transform.m22() != ratio ||
        transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return std::nullopt;
    }
    return int(ratio);
}

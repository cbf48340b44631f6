/*
 * Paints the visible part of a line and dot grid for one view transform, viewport size and pair of
 * colours, all fixed at construction. Painting takes the zoom from the transform, stops early when
 * the grid has faded out, maps the viewport back to world coordinates and walks only the lines and
 * dots inside it. Lines go down first, then dots, either as single points or as one prepared row
 * copied down the screen. The static colour helpers prepare the base colours; the fade is
 * multiplied in only while painting.
 */
#include "features/business_infra/presentation/widgets/business_infra_grid_painter.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

// Measured on screen, while the dot width below is in world units and so grows and shrinks with
// the zoom.
constexpr double kMinDotSpacingPx = 12;
constexpr double kDotWidth = 2.4;

// Multiplies the alpha already there, so a line colour at 0.06 and half fade ends at 0.03.
QColor faded(QColor color, double fade) {
    color.setAlphaF(static_cast<float>(color.alphaF() * fade));
    return color;
}

} // namespace

BusinessInfraGridPainter::BusinessInfraGridPainter(QTransform view, QSizeF viewportSize,
                                                   QColor dotColor, QColor lineColor)
    : view_(view), viewportSize_(viewportSize), dotColor_(dotColor), lineColor_(lineColor) {
}

// Linear between the two limits: scale 0.375 gives 0.125 / 0.25 = 0.5. The clamp keeps the result
// usable as an alpha factor.
double BusinessInfraGridPainter::fadeFor(double scale) {
    return std::clamp((scale - fadeStartScale) / (fadeEndScale - fadeStartScale), 0.0, 1.0);
}

double BusinessInfraGridPainter::dotPitchFor(double scale) {
    double pitch = kDotPitch;
    // A scale of zero or less would never end the doubling.
    if (scale <= 0) {
        return pitch;
    }
    // At scale 0.3 a pitch of 26 would be 7.8 px, so it becomes 52, which is 15.6 px. Doubling
    // means the coarser dots are a subset of the finer ones, so the remaining dots stay in place
    // while zooming.
    while (pitch * scale < kMinDotSpacingPx) {
        pitch *= 2;
    }
    return pitch;
}

QColor BusinessInfraGridPainter::dotColorFor(QColor base, bool dark) {
    base.setAlphaF(dark ? 0.18f : 0.22f);
    return base;
}

QColor BusinessInfraGridPainter::lineColorFor(QColor base) {
    base.setAlphaF(0.06f);
    return base;
}

void BusinessInfraGridPainter::paint(QPainter& painter) const {
    const double scale = view_.m11();
    const double fade = fadeFor(scale);
    // The inverse is needed just below, so a transform without one draws nothing.
    if (fade <= 0 || !view_.isInvertible()) {
        return;
    }
    const QTransform toWorld = view_.inverted();
    const QPointF topLeft = toWorld.map(QPointF(0, 0));
    const QPointF bottomRight = toWorld.map(QPointF(viewportSize_.width(), viewportSize_.height()));
    // Sorting the corners keeps left <= right and top <= bottom when the view mirrors an axis; the
    // loops below depend on that.
    const double left = std::min(topLeft.x(), bottomRight.x());
    const double right = std::max(topLeft.x(), bottomRight.x());
    const double top = std::min(topLeft.y(), bottomRight.y());
    const double bottom = std::max(topLeft.y(), bottomRight.y());

    painter.save();
    QList<QLineF> lines;
    // Starts on the multiple of the spacing at or before the edge, so lines stay fixed in the
    // world while panning: a left edge of -50 starts at -104, not at 0.
    for (double x = std::floor(left / kLineSpacing) * kLineSpacing; x <= right; x += kLineSpacing) {
        lines.append(QLineF(x, top, x, bottom));
    }
    for (double y = std::floor(top / kLineSpacing) * kLineSpacing; y <= bottom; y += kLineSpacing) {
        lines.append(QLineF(left, y, right, y));
    }
    painter.setPen(QPen(faded(lineColor_, fade), 1.0));
    painter.drawLines(lines);

    const double pitch = dotPitchFor(scale);
    const double firstX = std::floor(left / pitch) * pitch;
    const double firstY = std::floor(top / pitch) * pitch;
    const QColor dotColor = faded(dotColor_, fade);
    // Above TxScale the view rotates, shears or projects, so a row of dots need not be level on
    // screen and cannot be copied as an image. The points are left to the painter's own transform.
    if (view_.type() > QTransform::TxScale) {
        QList<QPointF> dots;
        for (double y = firstY; y <= bottom; y += pitch) {
            for (double x = firstX; x <= right; x += pitch) {
                dots.append(QPointF(x, y));
            }
        }
        painter.setRenderHint(QPainter::Antialiasing);
        // The round cap is what turns each point into a disc.
        painter.setPen(QPen(dotColor, kDotWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoints(dots.constData(), static_cast<int>(dots.size()));
    } else {
        // Every row of dots is the same picture: draw one row once and copy it down the
        // rows (each placed to the nearest pixel), instead of thousands of round points.
        const double radius = kDotWidth * scale / 2;
        const int rowHeight = static_cast<int>(std::ceil(2 * radius)) + 2;
        const double firstScreenX = view_.map(QPointF(firstX, 0)).x();
        // Reaches from the first dot to the right edge, plus one row height of padding at each end
        // so that the end dots are not cut off.
        const int rowWidth =
            static_cast<int>(std::ceil(viewportSize_.width() - firstScreenX)) + rowHeight * 2;
        QImage row(std::max(rowWidth, 1), rowHeight, QImage::Format_ARGB32_Premultiplied);
        row.fill(Qt::transparent);
        {
            // The inner block ends this painter before the finished image is drawn by the other
            // one.
            QPainter rowPainter(&row);
            rowPainter.setRenderHint(QPainter::Antialiasing);
            rowPainter.setPen(Qt::NoPen);
            rowPainter.setBrush(dotColor);
            for (double x = firstX; x <= right; x += pitch) {
                const double at = view_.map(QPointF(x, 0)).x() - firstScreenX + rowHeight;
                rowPainter.drawEllipse(QPointF(at, rowHeight / 2.0), radius, radius);
            }
        }
        // Row positions are already mapped to the screen, so the view must not be applied a second
        // time. The restore at the end brings it back for the caller.
        painter.setWorldTransform(QTransform());
        for (double y = firstY; y <= bottom; y += pitch) {
            const double screenY = view_.map(QPointF(0, y)).y();
            // Takes off the left padding and half the height, so the dot centres land on their
            // mapped points to within the rounding.
            painter.drawImage(QPointF(std::round(firstScreenX - rowHeight),
                                      std::round(screenY - rowHeight / 2.0)),
                              row);
        }
    }
    painter.restore();
}

bool BusinessInfraGridPainter::shouldRepaint(const BusinessInfraGridPainter& old) const {
    return view_ != old.view_ || viewportSize_ != old.viewportSize_ || dotColor_ != old.dotColor_ ||
           lineColor_ != old.lineColor_;
}

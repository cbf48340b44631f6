/*
 * Draws the links between cards as dashed curves with arrow heads, and finds the link under a
 * point. Both jobs derive their geometry from edgeCurve(), so what can be hit follows what is
 * drawn. Painting flattens each visible curve to a polyline, strokes it with dashes shifted by the
 * phase, and collects the heads to fill them after the lines. Hit-testing instead walks the curve
 * in even steps of length and keeps the nearest link. Links whose cards have no rectangle are
 * skipped in both.
 */
#include "features/business_infra/presentation/widgets/business_connection_painter.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Keeps the curve's horizontal handles from shrinking to nothing when two cards are close together
// or overlap.
constexpr double kMinHandle = 60;
// Enough pieces for a link's curve that sampling it by length stays within a fraction of a
// unit of the true curve.
constexpr int kCurvePieces = 48;

struct EdgeCurve {
    QPointF start;
    QPointF c1;
    QPointF c2;
    QPointF end;
};

// Leaves from the side of a that faces b and enters b on the side facing a; equal centres count as
// rightward. Handles are half the horizontal distance, but at least 60. From x = 320 to 720 they
// are 200 long, with both control points at 520; from 320 to 400 they are 60, which puts them at
// 380 and 340.
EdgeCurve edgeCurve(const QRectF& a, const QRectF& b) {
    const bool rightward = b.center().x() >= a.center().x();
    const QPointF start(rightward ? a.right() : a.left(), a.center().y());
    const QPointF end(rightward ? b.left() : b.right(), b.center().y());
    const double h = std::max(std::abs(end.x() - start.x()) * 0.5, kMinHandle);
    const double sign = rightward ? 1.0 : -1.0;
    return {start, {start.x() + sign * h, start.y()}, {end.x() - sign * h, end.y()}, end};
}

// The cubic Bézier formula for t from 0 (start) to 1 (end). At t = 0.5 the four points weigh 1/8,
// 3/8, 3/8 and 1/8.
QPointF pointOn(const EdgeCurve& c, double t) {
    const double u = 1 - t;
    return u * u * u * c.start + 3 * u * u * t * c.c1 + 3 * u * t * t * c.c2 + t * t * t * c.end;
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

BusinessConnectionPainter::BusinessConnectionPainter(BusinessConnectionPaint inputs)
    : inputs_(std::move(inputs)) {
}

// Gives the exact curve as a path, from the same control points that painting and hit-testing use.
QPainterPath BusinessConnectionPainter::buildEdgePath(const QRectF& from, const QRectF& to) {
    const EdgeCurve c = edgeCurve(from, to);
    QPainterPath path(c.start);
    path.cubicTo(c.c1, c.c2, c.end);
    return path;
}

std::optional<QString>
BusinessConnectionPainter::hitConnectionId(QPointF point, const BusinessCardRects& rects,
                                           const QList<BusinessConnection>& connections) {
    // Doubles as the tolerance and the best distance so far. The comparison further down is
    // strict, so a point exactly at the tolerance misses, and of two equally near links the
    // earlier one wins.
    double best = kHitTolerance;
    std::optional<QString> result;
    QPointF pieces[kCurvePieces + 1];
    double lengths[kCurvePieces + 1];
    for (const BusinessConnection& link : connections) {
        const auto from = rects.constFind(link.fromId);
        const auto to = rects.constFind(link.toId);
        if (from == rects.cend() || to == rects.cend()) {
            continue;
        }
        const EdgeCurve c = edgeCurve(*from, *to);
        // The curve lies inside its control points' hull: a point farther than the best
        // distance from that box cannot come closer.
        const double left = std::min({c.start.x(), c.c1.x(), c.c2.x(), c.end.x()});
        const double right = std::max({c.start.x(), c.c1.x(), c.c2.x(), c.end.x()});
        const double top = std::min({c.start.y(), c.c1.y(), c.c2.y(), c.end.y()});
        const double bottom = std::max({c.start.y(), c.c1.y(), c.c2.y(), c.end.y()});
        if (point.x() < left - best || point.x() > right + best || point.y() < top - best ||
            point.y() > bottom + best) {
            continue;
        }
        pieces[0] = c.start;
        lengths[0] = 0;
        // Stores the running length along with the points, because equal steps in t are not equal
        // steps along the curve.
        for (int i = 1; i <= kCurvePieces; ++i) {
            pieces[i] = pointOn(c, static_cast<double>(i) / kCurvePieces);
            lengths[i] = lengths[i - 1] + distance(pieces[i - 1], pieces[i]);
        }
        const double total = lengths[kCurvePieces];
        // Rounding up keeps the sample spacing at or below kHitStep. The minimum of 2 also keeps
        // the division by n valid when the curve has no length.
        const int n = std::max(static_cast<int>(std::ceil(total / kHitStep)), 2);
        int piece = 1;
        for (int i = 0; i <= n; ++i) {
            const double at = total * i / n;
            // The sampled lengths only grow, so piece moves forward and never restarts for a link.
            while (piece < kCurvePieces && lengths[piece] < at) {
                ++piece;
            }
            const double span = lengths[piece] - lengths[piece - 1];
            // The position of the sample within its piece: between lengths 10 and 14, a sample at
            // 11 gives 0.25. A piece without length uses 0 instead of dividing by zero.
            const double f = span > 0 ? std::clamp((at - lengths[piece - 1]) / span, 0.0, 1.0) : 0;
            const QPointF sample = pieces[piece - 1] + (pieces[piece] - pieces[piece - 1]) * f;
            const double d = distance(sample, point);
            if (d < best) {
                best = d;
                result = link.id;
            }
        }
    }
    return result;
}

// Holds the points of one polyline. paint() reuses a single instance for its links, so the storage
// can be kept from one to the next.
struct BusinessConnectionPainter::Flattened {
    std::vector<QPointF> points;
};

namespace {

using Flattened = BusinessConnectionPainter::Flattened;

// Fine enough that the polyline looks like the curve on screen at `scale`.
void flattenCurve(const EdgeCurve& c, double scale, Flattened& out) {
    // The path through the control points is never shorter than the curve, so it serves as a cheap
    // upper bound for its length.
    const double hull = distance(c.start, c.c1) + distance(c.c1, c.c2) + distance(c.c2, c.end);
    // Aims at pieces of about 4 scaled units, within 8 to 256. A hull of 400 at scale 1 gives 100
    // pieces, at scale 0.05 the minimum of 8, and at scale 4 the maximum of 256.
    const int pieces = std::clamp(static_cast<int>(std::ceil(hull * scale / 4)), 8, 256);
    out.points.resize(pieces + 1);
    for (int i = 0; i <= pieces; ++i) {
        out.points[i] = pointOn(c, static_cast<double>(i) / pieces);
    }
}

} // namespace

void BusinessConnectionPainter::drawDashed(QPainter& painter, const Flattened& line,
                                           const QPen& pen) const {
    // Dashes 7 long with gaps of 6, the first starting at (phase − 1)·13 along the line: as
    // the phase runs they flow from the source at 13 units a second. The pen's pattern
    // counts in pen widths and starts `offset` into the pattern.
    QPen dashed = pen;
    // Pattern and offset are divided by this, so the pen's width must not be zero.
    const double width = pen.widthF();
    dashed.setDashPattern({kDash / width, kGap / width});
    // Phases 0 and 1 differ by one full period of the pattern, so the dashes do not jump when the
    // phase wraps.
    dashed.setDashOffset((1.0 - inputs_.dashPhase) * (kDash + kGap) / width);
    painter.setPen(dashed);
    painter.drawPolyline(line.points.data(), static_cast<int>(line.points.size()));
}

// Adds a closed triangle to the path without drawing it. For a link arriving from the left the
// base lies kArrowLength left of the tip and is just as long, half above and half below.
void BusinessConnectionPainter::drawArrowHead(QPainterPath& heads, QPointF tip, QPointF towards) {
    // The tangent at the very end of the curve points from its last control point.
    const double length = distance(tip, towards);
    // Without a distance there is no direction, and the division below would fail.
    if (length <= 0) {
        return;
    }
    const QPointF v = (tip - towards) / length;
    const QPointF base = tip - kArrowLength * v;
    const QPointF normal(-v.y(), v.x());
    heads.moveTo(tip);
    heads.lineTo(base + (kArrowLength / 2) * normal);
    heads.lineTo(base - (kArrowLength / 2) * normal);
    heads.closeSubpath();
}

void BusinessConnectionPainter::paint(QPainter& painter) const {
    if (!inputs_.rects) {
        return;
    }
    const BusinessCardRects& rects = *inputs_.rects;
    const QTransform& view = painter.worldTransform();
    // Taking both matrix terms gives the right zoom under rotation as well; m11 alone would shrink
    // as the view turns.
    const double scale = std::max(std::hypot(view.m11(), view.m12()), 1e-6);
    // Links outside what shows are not built: the pixels are the same.
    QRectF visible(-1e12, -1e12, 2e12, 2e12);
    if (const QPaintDevice* device = painter.device(); device && view.isInvertible()) {
        // Maps the device area back to link coordinates. The margin is there because an arrow head
        // reaches sideways beyond the curve's own bounds.
        visible = view.inverted()
                      .mapRect(QRectF(0, 0, device->width(), device->height()))
                      .adjusted(-kArrowLength, -kArrowLength, kArrowLength, kArrowLength);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen(inputs_.linkColor, kLinkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen highlight = pen;
    highlight.setColor(inputs_.highlightColor);
    QPainterPath plainHeads;
    QPainterPath hoveredHeads;
    Flattened line;
    for (const BusinessConnection& link : inputs_.connections) {
        const auto from = rects.constFind(link.fromId);
        const auto to = rects.constFind(link.toId);
        if (from == rects.cend() || to == rects.cend()) {
            continue;
        }
        const EdgeCurve c = edgeCurve(*from, *to);
        const QRectF hull(QPointF(std::min({c.start.x(), c.c1.x(), c.c2.x(), c.end.x()}),
                                  std::min({c.start.y(), c.c1.y(), c.c2.y(), c.end.y()})),
                          QPointF(std::max({c.start.x(), c.c1.x(), c.c2.x(), c.end.x()}),
                                  std::max({c.start.y(), c.c1.y(), c.c2.y(), c.end.y()})));
        // A link between cards at the same height has a hull of zero height, which
        // QRectF::intersects never reports as overlapping; the extra unit gives it an area.
        if (!visible.intersects(hull.adjusted(-1, -1, 1, 1))) {
            continue;
        }
        const bool isHovered = inputs_.hoveredId == link.id;
        flattenCurve(c, scale, line);
        drawDashed(painter, line, isHovered ? highlight : pen);
        drawArrowHead(isHovered ? hoveredHeads : plainHeads, c.end, c.c2);
    }
    // The heads of each colour are filled in one go, after the lines they end.
    painter.setPen(Qt::NoPen);
    if (!plainHeads.isEmpty()) {
        painter.fillPath(plainHeads, inputs_.linkColor);
    }
    if (!hoveredHeads.isEmpty()) {
        painter.fillPath(hoveredHeads, inputs_.highlightColor);
    }
    // The link being drawn is a straight dashed line from the centre of the source card to the
    // pointer, without a head. It needs both values and a known rectangle for the source.
    if (inputs_.linkSourceId && inputs_.pointer) {
        const auto source = rects.constFind(*inputs_.linkSourceId);
        if (source != rects.cend()) {
            Flattened pending;
            pending.points = {source->center(), *inputs_.pointer};
            drawDashed(painter, pending,
                       QPen(inputs_.highlightColor, kPendingWidth, Qt::SolidLine, Qt::RoundCap));
        }
    }
    painter.restore();
}

bool BusinessConnectionPainter::shouldRepaint(const BusinessConnectionPainter& old) const {
    const BusinessConnectionPaint& was = old.inputs_;
    return inputs_.connections != was.connections || inputs_.rects != was.rects ||
           inputs_.hoveredId != was.hoveredId || inputs_.linkSourceId != was.linkSourceId ||
           inputs_.pointer != was.pointer || inputs_.linkColor != was.linkColor;
}

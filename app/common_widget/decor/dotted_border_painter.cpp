/*
 * Describes a rounded rectangle as a chain of lines and quarter arcs, walks along its total length
 * to place dashes, and strokes them as one path. A dash that runs over the joint of two segments
 * is put together from a piece of each within one sub-path. This relies on the segments being
 * listed in walking order, each starting where the one before it ends.
 */
#include "common_widget/decor/dotted_border_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One piece of the outline: a straight edge, or a quarter arc of a corner.
struct Segment {
    // Decides which fields count: `from` and `to` for a line, `arcBox` and `startAngle` for an
    // arc. `length` is set for both.
    bool arc = false;
    QPointF from;     // line start
    QPointF to;       // line end
    QRectF arcBox;    // ellipse box of the corner
    qreal startAngle; // degrees, Qt's counter-clockwise convention
    qreal length = 0;
};

constexpr qreal kQuarter = M_PI / 2;

// Clockwise from the end of the top-left corner, as a rounded rectangle's
// contour runs.
std::vector<Segment> outline(const QRectF& r, qreal radius) {
    // The radius can't exceed half the shorter side: a box of 100 by 40 with radius 30 gets 20,
    // and its vertical edges shrink to nothing. The bounds are in order because dashes() turns
    // away rectangles without a positive size first.
    const qreal rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    const qreal l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    auto line = [](QPointF a, QPointF z) {
        Segment s;
        s.from = a;
        s.to = z;
        s.length = std::hypot(z.x() - a.x(), z.y() - a.y());
        return s;
    };
    auto corner = [rad](QPointF centre, qreal startAngle) {
        Segment s;
        s.arc = true;
        s.arcBox = QRectF(centre.x() - rad, centre.y() - rad, 2 * rad, 2 * rad);
        s.startAngle = startAngle;
        s.length = rad * kQuarter;
        return s;
    };
    std::vector<Segment> segments;
    auto add = [&segments](const Segment& s) {
        // Leaves out empty edges and the corners of a zero radius; appendPiece divides by the
        // length of a line and by the radius of an arc.
        if (s.length > 0) {
            segments.push_back(s);
        }
    };
    add(line({l + rad, t}, {rr - rad, t}));
    // The angle is where the clockwise walk enters each corner: 90 is its top, 0 its right, 270
    // its bottom and 180 its left.
    add(corner({rr - rad, t + rad}, 90));
    add(line({rr, t + rad}, {rr, b - rad}));
    add(corner({rr - rad, b - rad}, 0));
    add(line({rr - rad, b}, {l + rad, b}));
    add(corner({l + rad, b - rad}, 270));
    add(line({l, b - rad}, {l, t + rad}));
    add(corner({l + rad, t + rad}, 180));
    return segments;
}

// Adds the part [from, to] (distances along `s`) to the open sub-path.
void appendPiece(QPainterPath& path, const Segment& s, qreal from, qreal to, bool start) {
    if (s.arc) {
        // Clockwise on screen is a negative sweep in Qt's angles.
        const qreal radius = s.arcBox.width() / 2;
        // Distance over radius gives radians, then degrees: 4 along a corner of radius 8 is about
        // 28.6 degrees, so in the top-right corner the piece starts at about 61.4.
        const qreal a0 = s.startAngle - from / radius * 180 / M_PI;
        const qreal sweep = -(to - from) / radius * 180 / M_PI;
        if (start) {
            path.arcMoveTo(s.arcBox, a0);
        }
        path.arcTo(s.arcBox, a0, sweep);
        return;
    }
    const QPointF d = (s.to - s.from) / s.length;
    // Without `start`, the path already stands at the end of the previous piece, and a move would
    // split the dash in two.
    if (start) {
        path.moveTo(s.from + d * from);
    }
    path.lineTo(s.from + d * to);
}

} // namespace

QPainterPath DottedBorderPainter::dashes(const QRectF& rect, qreal radius, qreal dashLength,
                                         qreal gapLength) {
    QPainterPath result;
    // A positive dash and a gap of at least 0 make each step of the loop below move forward; a
    // step of 0 would never end. The negated tests catch NaN too.
    if (rect.width() <= 0 || rect.height() <= 0 || !(dashLength > 0) || !(gapLength >= 0)) {
        return result;
    }
    const std::vector<Segment> segments = outline(rect, radius);
    qreal total = 0;
    for (const Segment& s : segments) {
        total += s.length;
    }
    // With dashes and gaps of 4 on an outline of 26, dashes start at 0, 8, 16 and 24, and the last
    // runs only from 24 to 26.
    for (qreal d = 0; d < total; d += dashLength + gapLength) {
        const qreal end = std::min(d + dashLength, total);
        qreal offset = 0;
        bool started = false;
        for (const Segment& s : segments) {
            // Cuts the dash to the part on this segment, in distances from the start of the
            // outline. If two segments meet at 20, a dash from 18 to 22 gives 18 to 20 on the
            // first and, after subtracting `offset`, 0 to 2 on the second.
            const qreal from = std::max(d, offset);
            const qreal to = std::min(end, offset + s.length);
            if (from < to) {
                appendPiece(result, s, from - offset, to - offset, !started);
                started = true;
            }
            offset += s.length;
            if (offset >= end) {
                break;
            }
        }
    }
    return result;
}

// The stroke is centred on the edge of `rect`, so half of `strokeWidth` falls outside it. The
// painter's state is saved and restored, so the caller's pen, brush and render hints stay as they
// were.
void DottedBorderPainter::paintOutline(QPainter& painter, const QRectF& rect, const QColor& color,
                                       qreal strokeWidth, qreal radius, qreal dashLength,
                                       qreal gapLength) {
    const QPainterPath path = dashes(rect, radius, dashLength, gapLength);
    if (path.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen pen(color, strokeWidth);
    // Qt's default square cap would lengthen each dash by half the stroke width at both ends; at
    // width 4 it would close a gap of 4 entirely.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPath(path);
    painter.restore();
}

void DottedBorderPainter::paint(QPainter& painter, const QSizeF& size) const {
    paintOutline(painter, QRectF(QPointF(0, 0), size), color, strokeWidth, radius, dashLength,
                 gapLength);
}

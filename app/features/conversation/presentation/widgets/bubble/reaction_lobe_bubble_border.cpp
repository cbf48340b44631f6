/*
 * Builds the outline of a rounded rectangle with a circular lobe on one side, strokes it, and
 * fills rounded rectangles that may carry a coloured bar along the left edge. Every outline is
 * traced clockwise from just after the top-left corner, with each arc starting where the previous
 * segment ended. Filling first tries corner pixmaps from a cache shared by all calls, with plain
 * rectangles between them, and falls back to filling the path when the geometry does not land on
 * whole device pixels. A lobe on the left is made by building the right-hand one and reflecting
 * it.
 */
#include "features/conversation/presentation/widgets/bubble/reaction_lobe_bubble_border.h"

#include "common_widget/kept_cache.h"
#include "common_widget/kept_pixels.h"

#include <QHash>
#include <QHashFunctions>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Angle of `point` on the ellipse around `centre` with radii (rx, ry), in Qt's degrees
// (counter-clockwise on screen).
qreal lobeArcAngle(const QPointF& centre, qreal rx, qreal ry, const QPointF& point) {
    // Screen y grows downwards, so it is negated to make angles grow counter-clockwise. Dividing
    // by the radii turns the ellipse into a circle first, which is the angle arcTo() expects. The
    // result lies between -180 and 180.
    return std::atan2(-(point.y() - centre.y()) / ry, (point.x() - centre.x()) / rx) * 180.0 / M_PI;
}

// An arc around `centre` from the path's current point to `to`, clockwise or
// counter-clockwise on screen; a radius of zero is a straight line.
void lobeArcTo(QPainterPath& path, const QPointF& centre, qreal rx, qreal ry, const QPointF& to,
               bool clockwise) {
    // Besides drawing a square corner, this keeps lobeArcAngle() from dividing by zero.
    if (rx <= 0 || ry <= 0) {
        path.lineTo(to);
        return;
    }
    const qreal start = lobeArcAngle(centre, rx, ry, path.currentPosition());
    const qreal end = lobeArcAngle(centre, rx, ry, to);
    qreal sweep = end - start;
    // The raw difference may point the wrong way round, so whole turns are taken off or added
    // until its sign fits. For the bottom-left corner the start is -90 and the end reads as 180 or
    // -180; the differences 270 and -90 both end as -90. Equal angles give no arc, not a full
    // circle.
    if (clockwise) {
        while (sweep > 0) {
            sweep -= 360;
        }
    } else {
        while (sweep < 0) {
            sweep += 360;
        }
    }
    path.arcTo(QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry), start, sweep);
}

QSizeF lerpSize(const QSizeF& a, const QSizeF& b, qreal t) {
    return {a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t};
}

qreal lerpValue(qreal a, qreal b, qreal t) {
    return a + (b - a) * t;
}

} // namespace

// Gives each corner the same radius on both axes; the stored sizes allow elliptical corners too.
BubbleCornerRadii BubbleCornerRadii::circular(qreal topLeft, qreal topRight, qreal bottomRight,
                                              qreal bottomLeft) {
    return {QSizeF(topLeft, topLeft), QSizeF(topRight, topRight), QSizeF(bottomRight, bottomRight),
            QSizeF(bottomLeft, bottomLeft)};
}

BubbleCornerRadii BubbleCornerRadii::scaled(qreal t) const {
    return {topLeft * t, topRight * t, bottomRight * t, bottomLeft * t};
}

// Swaps left and right: the fields run clockwise from the top left, so the last two trade places
// as well.
BubbleCornerRadii BubbleCornerRadii::mirrored() const {
    return {topRight, topLeft, bottomLeft, bottomRight};
}

// Blends each corner's width and height separately. `t` is not clamped: 0 gives `a` and 1 gives
// `b`.
BubbleCornerRadii BubbleCornerRadii::lerp(const BubbleCornerRadii& a, const BubbleCornerRadii& b,
                                          qreal t) {
    return {lerpSize(a.topLeft, b.topLeft, t), lerpSize(a.topRight, b.topRight, t),
            lerpSize(a.bottomRight, b.bottomRight, t), lerpSize(a.bottomLeft, b.bottomLeft, t)};
}

// Each lineTo() must stop exactly where the next corner begins, because lobeArcTo() takes its
// start angle from the path's current position. The radii are used as given, without being shrunk
// to fit `r`.
QPainterPath BubbleCornerRadii::roundedRect(const QRectF& r) const {
    QPainterPath path;
    const qreal l = r.left();
    const qreal t = r.top();
    const qreal rt = r.right();
    const qreal b = r.bottom();
    path.moveTo(l + topLeft.width(), t);
    path.lineTo(rt - topRight.width(), t);
    lobeArcTo(path, {rt - topRight.width(), t + topRight.height()}, topRight.width(),
              topRight.height(), {rt, t + topRight.height()}, true);
    path.lineTo(rt, b - bottomRight.height());
    lobeArcTo(path, {rt - bottomRight.width(), b - bottomRight.height()}, bottomRight.width(),
              bottomRight.height(), {rt - bottomRight.width(), b}, true);
    path.lineTo(l + bottomLeft.width(), b);
    lobeArcTo(path, {l + bottomLeft.width(), b - bottomLeft.height()}, bottomLeft.width(),
              bottomLeft.height(), {l, b - bottomLeft.height()}, true);
    path.lineTo(l, t + topLeft.height());
    lobeArcTo(path, {l + topLeft.width(), t + topLeft.height()}, topLeft.width(), topLeft.height(),
              {l + topLeft.width(), t}, true);
    path.closeSubpath();
    return path;
}

namespace {

// The four corners of one rounded rectangle's look, rasterized once.
struct KeptCornersKey {
    // Radii in 64ths of a logical unit, width then height per corner, so that keys compare and
    // hash as integers. The rectangle's size is left out because the corners do not depend on it.
    std::array<qint64, 8> radii64;
    QRgb color;
    int ratio;
    // Both bar fields stay zero when no bar shows, so fills without a bar share one entry whatever
    // colour a zero-width bar has.
    QRgb barColor = 0;
    int barPixels = 0;
    bool operator==(const KeptCornersKey&) const = default;
    friend size_t qHash(const KeptCornersKey& key, size_t seed = 0) {
        return qHashMulti(seed, qHashRange(key.radii64.begin(), key.radii64.end()), key.color,
                          key.ratio, key.barColor, key.barPixels);
    }
};

// A corner with an empty box keeps a null pixmap, and the bar pieces are filled in only when the
// key has a bar; drawing checks for both.
struct KeptCorners {
    // Top-left, top-right, bottom-right, bottom-left; each a box of whole device pixels.
    std::array<QPixmap, 4> corners;
    // The bar's part in the top-left and bottom-left corners, blended over the fill.
    std::array<QPixmap, 2> barCorners;
};

// Device pixels a corner of radii `size` takes at `ratio`.
QSize cornerBox(const QSizeF& size, int ratio) {
    // Rounds up so that a partly covered last pixel belongs to the corner: a radius of 5.3 at
    // ratio 2 covers 10.6 pixels and gets 11.
    return {int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))};
}

bool wholePixels(qreal value) {
    return value == std::floor(value);
}

} // namespace

// The antialiasing hint has to be set before fillKept(), which declines without it. In the
// fallback the bar is clipped to the outline so that it follows the rounded left corners;
// restore() then drops both clip and hint.
void BubbleCornerRadii::fillWithBar(QPainter& painter, const QRectF& rect, const QColor& color,
                                    const BubbleLeftBar& bar) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Kept corners spare rasterizing the outline at each paint, and the thread hand-offs Qt
    // makes to blend a see-through outline's many spans.
    if (!fillKept(painter, rect, color, bar)) {
        const QPainterPath path = roundedRect(rect);
        painter.fillPath(path, color);
        painter.setClipPath(path);
        painter.fillRect(QRectF(rect.left(), rect.top(), bar.width, rect.height()), bar.color);
    }
    painter.restore();
}

// Draws the fill from kept corners and returns true, or returns false before anything is drawn, so
// the caller can fill the whole path without blending a see-through colour twice.
bool BubbleCornerRadii::fillKept(QPainter& painter, const QRectF& rect, const QColor& color,
                                 const std::optional<BubbleLeftBar>& bar) const {
    const std::optional<int> wholeRatio = keptPixelRatio(painter);
    if (!wholeRatio || !painter.testRenderHint(QPainter::Antialiasing)) {
        return false;
    }
    const int ratio = *wholeRatio;
    const QTransform transform = painter.deviceTransform();
    const QRectF pixels(rect.topLeft() * ratio, rect.size() * ratio);
    // The bands and pixmaps below are placed at integer positions, so a fractional edge must go
    // the path way. At ratio 2 a left edge of 10.5 becomes 21 and passes, while 10.25 becomes 20.5
    // and does not.
    if (!wholePixels(pixels.left()) || !wholePixels(pixels.top()) || !wholePixels(pixels.width()) ||
        !wholePixels(pixels.height())) {
        return false;
    }
    const std::array<QSizeF, 4> radii{topLeft, topRight, bottomRight, bottomLeft};
    std::array<QSize, 4> boxes;
    for (int i = 0; i < 4; ++i) {
        if (radii[i].width() < 0 || radii[i].height() < 0) {
            return false;
        }
        boxes[i] = cornerBox(radii[i], ratio);
    }
    // Corners that meet or overlap share pixels: those are filled as one path.
    const int width = int(pixels.width());
    const int height = int(pixels.height());
    // Boxes that exactly fill a side are still accepted: two 16 pixel corners fit a width of 32
    // but not one of 30. Both pairs across and both pairs down are checked, since the four radii
    // may differ.
    if (boxes[0].width() + boxes[1].width() > width ||
        boxes[3].width() + boxes[2].width() > width ||
        boxes[0].height() + boxes[3].height() > height ||
        boxes[1].height() + boxes[2].height() > height) {
        return false;
    }
    // The bar lies within the left corners, so its straight part is a plain rectangle.
    const qreal barPixelsF = bar ? bar->width * ratio : 0;
    // A 3 unit bar at ratio 2 is 6 pixels and fits corners 32 pixels wide. A square left corner
    // has a box of zero width, so a visible bar beside it always takes the path way.
    if (barPixelsF < 0 || !wholePixels(barPixelsF) ||
        barPixelsF > std::min(boxes[0].width(), boxes[3].width())) {
        return false;
    }
    const int barPixels = int(barPixelsF);
    // The colours include their alpha, because the pixmaps are rasterized with it.
    KeptCornersKey key{{}, color.rgba(), ratio, barPixels > 0 ? bar->color.rgba() : 0, barPixels};
    for (int i = 0; i < 4; ++i) {
        key.radii64[2 * i] = qRound64(radii[i].width() * 64);
        key.radii64[2 * i + 1] = qRound64(radii[i].height() * 64);
    }
    // A few looks (own, others', selected) ever show; bounded all the same. Each is a few small
    // corners: counted as one.
    static KeptCache<KeptCornersKey, KeptCorners> kept(64);
    kept.useRatio(ratio);
    const KeptCorners* found = kept.find(key);
    if (!found) {
        // The smallest rectangle whose corners do not meet: each corner pixel is covered as
        // in any larger one, the straight sides lying on whole pixels.
        const int keptWidth =
            std::max(boxes[0].width() + boxes[1].width(), boxes[3].width() + boxes[2].width()) + 1;
        const int keptHeight =
            std::max(boxes[0].height() + boxes[3].height(), boxes[1].height() + boxes[2].height()) +
            1;
        QImage whole(keptWidth, keptHeight, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is cut into corners. Its scale
            // lets the outline use the same logical radii as the real one.
            QPainter drawing(&whole);
            drawing.setRenderHint(QPainter::Antialiasing);
            drawing.scale(ratio, ratio);
            drawing.fillPath(
                roundedRect(QRectF(0, 0, qreal(keptWidth) / ratio, qreal(keptHeight) / ratio)),
                color);
        }
        // Same order as `radii`, clockwise from the top left; `boxes`, `corners` and `places`
        // share these indices.
        const std::array<QPoint, 4> origins{
            QPoint(0, 0), QPoint(keptWidth - boxes[1].width(), 0),
            QPoint(keptWidth - boxes[2].width(), keptHeight - boxes[2].height()),
            QPoint(0, keptHeight - boxes[3].height())};
        KeptCorners corners;
        for (int i = 0; i < 4; ++i) {
            if (!boxes[i].isEmpty()) {
                corners.corners[i] = QPixmap::fromImage(whole.copy(QRect(origins[i], boxes[i])));
            }
        }
        if (barPixels > 0) {
            // A layer of its own: the bar blends over what the fill left, as it does when
            // drawn over the fill in place.
            QImage barWhole(keptWidth, keptHeight, QImage::Format_ARGB32_Premultiplied);
            barWhole.fill(Qt::transparent);
            {
                QPainter drawing(&barWhole);
                drawing.setRenderHint(QPainter::Antialiasing);
                drawing.scale(ratio, ratio);
                const QRectF outline(0, 0, qreal(keptWidth) / ratio, qreal(keptHeight) / ratio);
                // Clipping to the same outline cuts the bar to the rounding of the corners it
                // passes through.
                drawing.setClipPath(roundedRect(outline));
                drawing.fillRect(QRectF(0, 0, bar->width, outline.height()), bar->color);
            }
            // Only the bar's own width is cut out, at the full height of each left corner; the
            // straight part between them is a rectangle drawn at paint time.
            corners.barCorners[0] =
                QPixmap::fromImage(barWhole.copy(QRect(0, 0, barPixels, boxes[0].height())));
            corners.barCorners[1] = QPixmap::fromImage(barWhole.copy(
                QRect(0, keptHeight - boxes[3].height(), barPixels, boxes[3].height())));
        }
        // `found` points into the cache, and nothing below touches the cache again before the last
        // use of it.
        found = &kept.keep(key, std::move(corners));
    }
    // Drawn in device pixels, where the kept corners were made: the painter's transform
    // becomes its own translation alone.
    const int left = int(pixels.left() + transform.dx());
    const int top = int(pixels.top() + transform.dy());
    const std::array<QPoint, 4> places{
        QPoint(left, top), QPoint(left + width - boxes[1].width(), top),
        QPoint(left + width - boxes[2].width(), top + height - boxes[2].height()),
        QPoint(left, top + height - boxes[3].height())};
    painter.save();
    // The device transform is the world transform followed by the painter's remaining mapping. Its
    // inverse times the world transform leaves just the inverse of that mapping, so the two cancel
    // and drawing coordinates become device pixels. The save() above lets the caller's transform
    // come back.
    painter.setWorldTransform(transform.inverted() * painter.worldTransform());
    for (int i = 0; i < 4; ++i) {
        if (!boxes[i].isEmpty()) {
            painter.drawPixmap(places[i], found->corners[i]);
        }
    }
    // The rest in horizontal bands between the corners' edges: the corners never meet, so
    // each band has at most one corner on either side. Cut by hand, as a region costs more
    // than the fill it describes.
    const auto cover = [](const QSize& box) { return box.isEmpty() ? QSize(0, 0) : box; };
    const QSize topLeftBox = cover(boxes[0]);
    const QSize topRightBox = cover(boxes[1]);
    const QSize bottomRightBox = cover(boxes[2]);
    const QSize bottomLeftBox = cover(boxes[3]);
    // Heights at which the left or right inset can change. With a height of 80, top corners of 32,
    // bottom right 32 and bottom left 8, the sorted edges are 0, 32, 32, 48, 72 and 80.
    std::array<int, 6> edges{0,
                             topLeftBox.height(),
                             topRightBox.height(),
                             height - bottomRightBox.height(),
                             height - bottomLeftBox.height(),
                             height};
    // Diagonally opposite corners may overlap in height, for example a top left of 60 and a bottom
    // right of 32 in a height of 80, so the listed order is not reliably ascending.
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int from = edges[i];
        const int to = edges[i + 1];
        // Equal edges, such as those of two top corners of the same height, give an empty band.
        if (from >= to) {
            continue;
        }
        // Testing only the band's top is enough, because every corner's edge is also a band edge
        // and the inset cannot change within a band. In the example above, the band from 48 to 72
        // is inset by 32 on the right and by nothing on the left.
        const int start = from < topLeftBox.height()                ? topLeftBox.width()
                          : from >= height - bottomLeftBox.height() ? bottomLeftBox.width()
                                                                    : 0;
        const int end = from < topRightBox.height()                ? topRightBox.width()
                        : from >= height - bottomRightBox.height() ? bottomRightBox.width()
                                                                   : 0;
        // Nothing remains where two corners fill the whole width between them.
        if (width - start - end > 0) {
            painter.fillRect(QRect(left + start, top + from, width - start - end, to - from),
                             color);
        }
    }
    // The bar comes after the fill so that a see-through bar blends over it, in three pieces that
    // do not overlap: both left corners and the straight part between them.
    if (barPixels > 0) {
        if (!boxes[0].isEmpty()) {
            painter.drawPixmap(places[0], found->barCorners[0]);
        }
        if (!boxes[3].isEmpty()) {
            painter.drawPixmap(places[3], found->barCorners[1]);
        }
        const int straight = height - boxes[0].height() - boxes[3].height();
        if (straight > 0) {
            painter.fillRect(QRect(left, top + boxes[0].height(), barPixels, straight), bar->color);
        }
    }
    painter.restore();
    return true;
}

// An absent side borrows the other's red, green and blue with zero alpha and counts as zero width,
// so a border fades in without its hue shifting. From none to an opaque red side 2 wide, halfway
// gives half-transparent red 1 wide. The result is absent only when both are.
BubbleBorderSide BubbleBorderSide::lerp(const BubbleBorderSide& a, const BubbleBorderSide& b,
                                        qreal t) {
    const QColor from =
        a.none ? QColor(b.color.red(), b.color.green(), b.color.blue(), 0) : a.color;
    const QColor to = b.none ? QColor(a.color.red(), a.color.green(), a.color.blue(), 0) : b.color;
    const QColor color = QColor::fromRgbF(
        lerpValue(from.redF(), to.redF(), t), lerpValue(from.greenF(), to.greenF(), t),
        lerpValue(from.blueF(), to.blueF(), t), lerpValue(from.alphaF(), to.alphaF(), t));
    const qreal width = lerpValue(a.none ? 0 : a.width, b.none ? 0 : b.width, t);
    return {color, width, a.none && b.none};
}

// Walks from `centre` towards `towards` and stops at `radius`: from (0, 0) towards (6, 8) with
// radius 5 it gives (3, 4). Coinciding points have no direction, so the centre is returned rather
// than dividing by zero.
QPointF pointOnCircle(const QPointF& centre, const QPointF& towards, qreal radius) {
    const QPointF delta = towards - centre;
    const qreal length = std::hypot(delta.x(), delta.y());
    if (length == 0) {
        return centre;
    }
    return centre + delta * (radius / length);
}

// Every length shrinks or grows together; the side the lobe sits on is kept.
ReactionLobeBubbleBorder ReactionLobeBubbleBorder::scale(qreal t) const {
    ReactionLobeBubbleBorder next = *this;
    next.borderRadius = borderRadius.scaled(t);
    next.lobeRadius = lobeRadius * t;
    next.lobeInset = lobeInset * t;
    next.filletRadius = filletRadius * t;
    next.side = side.scaled(t);
    return next;
}

// With nothing to start from, the border grows from zero size by scaling; otherwise the work is
// left to the starting border's lerpTo().
std::optional<ReactionLobeBubbleBorder>
ReactionLobeBubbleBorder::lerpFrom(const std::optional<ReactionLobeBubbleBorder>& a,
                                   qreal t) const {
    if (!a) {
        return scale(t);
    }
    return a->lerpTo(*this, t);
}

std::optional<ReactionLobeBubbleBorder>
ReactionLobeBubbleBorder::lerpTo(const ReactionLobeBubbleBorder& b, qreal t) const {
    // There is no shape between a left and a right lobe, so callers must handle an empty result.
    if (b.lobeOnLeft != lobeOnLeft) {
        return std::nullopt;
    }
    ReactionLobeBubbleBorder next = *this;
    next.borderRadius = BubbleCornerRadii::lerp(borderRadius, b.borderRadius, t);
    next.side = BubbleBorderSide::lerp(side, b.side, t);
    next.lobeRadius = lerpValue(lobeRadius, b.lobeRadius, t);
    next.lobeInset = lerpValue(lobeInset, b.lobeInset, t);
    next.filletRadius = lerpValue(filletRadius, b.filletRadius, t);
    return next;
}

// Follows the rounded rectangle alone, without the lobe.
QPainterPath ReactionLobeBubbleBorder::innerPath(const QRectF& rect) const {
    return borderRadius.roundedRect(rect);
}

QPainterPath ReactionLobeBubbleBorder::outerPath(const QRectF& rect) const {
    // Written as a negated test so that a NaN size also takes this branch. An empty rectangle gets
    // no lobe.
    if (!(rect.width() > 0 && rect.height() > 0)) {
        return borderRadius.roundedRect(rect);
    }
    // Mirrored radii so that, once the outline is reflected, every corner lands where
    // borderRadius puts it.
    const BubbleCornerRadii radii = lobeOnLeft ? borderRadius.mirrored() : borderRadius;
    const QPainterPath right = rightLobePath(rect, radii);
    if (!lobeOnLeft) {
        return right;
    }
    const qreal cx = rect.center().x();
    // Maps x to 2 * cx - x and leaves y alone. For a rectangle from 0 to 200, a point on the right
    // edge at 200 lands at 0.
    return QTransform(-1, 0, 0, 1, 2 * cx, 0).map(right);
}

// Finds the two small circles that smooth the joints between the lobe and the right edge. Each
// touches the edge from outside, so its centre is `f` to the right of it, and touches the lobe
// from outside, so the centres are `d + f` apart. Returns nothing when such joints do not fit.
std::optional<ReactionLobeBubbleBorder::Fillets>
ReactionLobeBubbleBorder::fillets(const QRectF& rect, const BubbleCornerRadii& radii) const {
    const qreal cy = rect.center().y();
    const qreal d = lobeRadius;
    const qreal a = lobeInset;
    // The distance from the middle to the nearer end of the edge's straight part, since corner
    // radii may differ above and below.
    const qreal straight = std::min(cy - (rect.top() + radii.topRight.height()),
                                    (rect.bottom() - radii.bottomRight.height()) - cy);
    // The square of half the stretch of edge that the lobe's circle cuts off; negative when the
    // circle does not reach the edge.
    const qreal crossing = d * d - a * a;
    if (straight <= 0 || straight * straight <= crossing) {
        return std::nullopt;
    }
    // The second term is the largest radius whose joint still ends on the straight part, from `s *
    // s = crossing + 2 * f * (a + d)`. With d = 10, a = 2 and straight = 14, crossing is 96 and
    // the limit is 100 / 24, about 4.17; at that limit `s` comes to exactly 14.
    const qreal f = std::min(filletRadius, (straight * straight - crossing) / (2 * (a + d)));
    if (f < 1) {
        return std::nullopt;
    }
    // Pythagoras between the fillet's and the lobe's centres: the distance is `d + f`, the
    // horizontal offset `f - a`, and what is left is the vertical offset. The check below keeps
    // the square root real.
    const qreal s2 = (d + f) * (d + f) - (f - a) * (f - a);
    if (s2 <= 0) {
        return std::nullopt;
    }
    const qreal s = std::sqrt(s2);
    const QPointF lobeCentre(rect.right() + a, cy);
    const QPointF upper(rect.right() + f, cy - s);
    const QPointF lower(rect.right() + f, cy + s);
    // Circles that touch from outside meet on the line between their centres, so walking the
    // lobe's radius towards each fillet centre gives the contact point.
    return Fillets{f, s, pointOnCircle(lobeCentre, upper, d), pointOnCircle(lobeCentre, lower, d)};
}

QPainterPath ReactionLobeBubbleBorder::rightLobePath(const QRectF& rect,
                                                     const BubbleCornerRadii& radii) const {
    const qreal l = rect.left();
    const qreal t = rect.top();
    const qreal r = rect.right();
    const qreal b = rect.bottom();
    const qreal cy = rect.center().y();
    const QPointF lobeCentre(r + lobeInset, cy);
    const std::optional<Fillets> joint = fillets(rect, radii);
    // Without room for fillets the lobe is joined to the rectangle directly, leaving sharp joints.
    if (!joint) {
        return plainUnion(rect, radii, lobeCentre);
    }
    const qreal f = joint->radius;
    const qreal s = joint->halfSpan;
    const QSizeF& tl = radii.topLeft;
    const QSizeF& tr = radii.topRight;
    const QSizeF& br = radii.bottomRight;
    const QSizeF& bl = radii.bottomLeft;

    QPainterPath path;
    path.moveTo(l + tl.width(), t);
    path.lineTo(r - tr.width(), t);
    lobeArcTo(path, {r - tr.width(), t + tr.height()}, tr.width(), tr.height(),
              {r, t + tr.height()}, true);
    // Stops at the leftmost point of the upper fillet's circle, where that circle touches the
    // edge, so line and arc join without a kink.
    path.lineTo(r, cy - s);
    // The fillets are hollow, so they turn counter-clockwise while the rest of the outline runs
    // clockwise. The lobe's clockwise arc between the contacts is the one facing away from the
    // rectangle; reversing any of the three directions would send that arc round the far side of
    // its circle.
    lobeArcTo(path, {r + f, cy - s}, f, f, joint->upperContact, false);
    lobeArcTo(path, lobeCentre, lobeRadius, lobeRadius, joint->lowerContact, true);
    lobeArcTo(path, {r + f, cy + s}, f, f, {r, cy + s}, false);
    path.lineTo(r, b - br.height());
    lobeArcTo(path, {r - br.width(), b - br.height()}, br.width(), br.height(), {r - br.width(), b},
              true);
    path.lineTo(l + bl.width(), b);
    lobeArcTo(path, {l + bl.width(), b - bl.height()}, bl.width(), bl.height(),
              {l, b - bl.height()}, true);
    path.lineTo(l, t + tl.height());
    lobeArcTo(path, {l + tl.width(), t + tl.height()}, tl.width(), tl.height(), {l + tl.width(), t},
              true);
    path.closeSubpath();
    return path;
}

QPainterPath ReactionLobeBubbleBorder::plainUnion(const QRectF& rect,
                                                  const BubbleCornerRadii& radii,
                                                  const QPointF& lobeCentre) const {
    QPainterPath circle;
    circle.addEllipse(lobeCentre, lobeRadius, lobeRadius);
    // Uniting removes the part of each outline that lies inside the other, so stroking draws no
    // line through the lobe.
    return radii.roundedRect(rect).united(circle);
}

void ReactionLobeBubbleBorder::paint(QPainter& painter, const QRectF& rect) const {
    // A pen of width zero would still draw a one pixel line in Qt, so it has to be stopped here.
    // This also covers the start of a fade from an absent side, which has zero width but is not
    // marked as absent.
    if (side.none || side.width <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the outline, so half its width falls outside the shape.
    painter.strokePath(outerPath(rect), QPen(side.color, side.width));
    painter.restore();
}

QString ReactionLobeBubbleBorder::toString() const {
    const auto number = [](qreal value) {
        // Whole numbers keep one decimal ("16.0"), as the text form has always shown them.
        return value == std::floor(value) ? QString::number(value, 'f', 1) : QString::number(value);
    };
    return QStringLiteral("ReactionLobeBubbleBorder(lobe: %1, fillet: %2, left: %3)")
        .arg(number(lobeRadius), number(filletRadius),
             lobeOnLeft ? QStringLiteral("true") : QStringLiteral("false"));
}

// Borders that compare equal must hash equal, so a field mixed in here has to take part in the
// comparison too. The colour enters as 8-bit channels; finer differences merely collide.
size_t qHash(const ReactionLobeBubbleBorder& border, size_t seed) {
    const BubbleCornerRadii& r = border.borderRadius;
    return qHashMulti(seed, r.topLeft.width(), r.topLeft.height(), r.topRight.width(),
                      r.topRight.height(), r.bottomRight.width(), r.bottomRight.height(),
                      r.bottomLeft.width(), r.bottomLeft.height(), border.lobeRadius,
                      border.lobeInset, border.lobeOnLeft, border.filletRadius,
                      border.side.color.rgba(), border.side.width, border.side.none);
}

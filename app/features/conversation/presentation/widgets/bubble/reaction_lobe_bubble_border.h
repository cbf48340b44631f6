#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// A band down a rounded box's left side, clipped to the box's outline: a quote's or a
// card's accent.
struct BubbleLeftBar {
    QColor color;
    qreal width = 0;
};

// Corner radii of a rectangle; each corner has an x and a y part.
struct BubbleCornerRadii {
    QSizeF topLeft;
    QSizeF topRight;
    QSizeF bottomRight;
    QSizeF bottomLeft;

    static BubbleCornerRadii circular(qreal topLeft, qreal topRight, qreal bottomRight,
                                      qreal bottomLeft);
    BubbleCornerRadii scaled(qreal t) const;
    // Top-left with top-right and bottom-left with bottom-right swapped.
    BubbleCornerRadii mirrored() const;
    static BubbleCornerRadii lerp(const BubbleCornerRadii& a, const BubbleCornerRadii& b, qreal t);
    // The rounded rectangle of these radii on `rect`.
    QPainterPath roundedRect(const QRectF& rect) const;
    // Fills roundedRect(rect) with `color` as fillPath does, pixel for pixel, from corners
    // rasterized once and kept, and plain rectangles between them; with `bar`, then draws it
    // as a fillRect clipped to that outline would. False, drawing nothing, where that cannot
    // match: a rectangle, bar or painter off whole device pixels, a painter that blends
    // otherwise than plainly at full opacity, corners that meet, or a bar wider than the left
    // corners.
    bool fillKept(QPainter& painter, const QRectF& rect, const QColor& color,
                  const std::optional<BubbleLeftBar>& bar = std::nullopt) const;
    // roundedRect(rect) filled with `color` and `bar` drawn down its left edge, clipped to it:
    // from the kept corners where fillKept can, else by filling the path (antialiased).
    void fillWithBar(QPainter& painter, const QRectF& rect, const QColor& color,
                     const BubbleLeftBar& bar) const;

    friend bool operator==(const BubbleCornerRadii&, const BubbleCornerRadii&) = default;
};

// A stroke around a shape; `none` strokes nothing whatever the width.
struct BubbleBorderSide {
    QColor color = Qt::black;
    qreal width = 0;
    bool none = true;

    static BubbleBorderSide solid(const QColor& color, qreal width) {
        return {color, width, false};
    }
    BubbleBorderSide scaled(qreal t) const { return {color, width * t, none}; }
    static BubbleBorderSide lerp(const BubbleBorderSide& a, const BubbleBorderSide& b, qreal t);

    friend bool operator==(const BubbleBorderSide&, const BubbleBorderSide&) = default;
};

// The outline of a bubble that carries the tick badge: a rounded rectangle with a round
// lobe bulging out of the middle of one side, joined to the edge by two concave fillets,
// so the badge placed beside the bubble looks embedded in it. Immutable.
class ReactionLobeBubbleBorder {
public:
    BubbleCornerRadii borderRadius; // given for the lobe on the right
    qreal lobeRadius = 16;
    qreal lobeInset = 10; // distance of the lobe's centre beyond the side edge
    bool lobeOnLeft = false;
    qreal filletRadius = 11;
    BubbleBorderSide side;

    // Where the lobe of a right-lobe outline meets the edge; none when the outline falls
    // back to the plain union of rectangle and circle.
    struct Fillets {
        qreal radius = 0;     // f
        qreal halfSpan = 0;   // s: the fillets touch the edge at cy ∓ s
        QPointF upperContact; // P1, on the lobe circle
        QPointF lowerContact; // P2
    };

    // Insets of the side's width on every edge.
    qreal dimension() const { return side.none ? 0 : side.width; }
    ReactionLobeBubbleBorder scale(qreal t) const;
    // Interpolated from `a` (t = 0) to this border; none when the lobes sit on different
    // sides. Without `a`, the border scaled by t.
    std::optional<ReactionLobeBubbleBorder>
    lerpFrom(const std::optional<ReactionLobeBubbleBorder>& a, qreal t) const;
    std::optional<ReactionLobeBubbleBorder> lerpTo(const ReactionLobeBubbleBorder& b,
                                                   qreal t) const;

    QPainterPath outerPath(const QRectF& rect) const;
    // The rounded rectangle of borderRadius: no lobe, not mirrored, not inset.
    QPainterPath innerPath(const QRectF& rect) const;
    // Strokes the outer path with the side; nothing for no side.
    void paint(QPainter& painter, const QRectF& rect) const;

    // The fillet geometry of the right-lobe outline of `rect` with `radii`.
    std::optional<Fillets> fillets(const QRectF& rect, const BubbleCornerRadii& radii) const;

    QString toString() const;

    friend bool operator==(const ReactionLobeBubbleBorder&,
                           const ReactionLobeBubbleBorder&) = default;

private:
    QPainterPath rightLobePath(const QRectF& rect, const BubbleCornerRadii& radii) const;
    QPainterPath plainUnion(const QRectF& rect, const BubbleCornerRadii& radii,
                            const QPointF& lobeCentre) const;
};

size_t qHash(const ReactionLobeBubbleBorder& border, size_t seed = 0);

// The point at distance `radius` from `centre` towards `towards` (the centre itself when
// both coincide).
QPointF pointOnCircle(const QPointF& centre, const QPointF& towards, qreal radius);

#pragma once

#include "features/business_infra/domain/entities/business_connection.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QPainterPath;
class QPen;

// Card id → the card's world rectangle.
using BusinessCardRects = QHash<QString, QRectF>;

// What the link layer draws; the canvas builds a new rectangle map for every frame.
struct BusinessConnectionPaint {
    QList<BusinessConnection> connections;
    std::shared_ptr<const BusinessCardRects> rects;
    // The repeating one-second animation's value, 0 … 1.
    double dashPhase = 0;
    QColor linkColor;
    QColor highlightColor = QColor::fromRgba(0xFFFF9800);
    std::optional<QString> hoveredId;
    std::optional<QString> linkSourceId;
    // The last pointer position in world coordinates.
    std::optional<QPointF> pointer;
};

// Draws the links in world coordinates as flowing dashed curves with arrow heads, the
// hovered one highlighted, and the straight dashed line of a link in progress.
class BusinessConnectionPainter {
public:
    static constexpr double kLinkWidth = 2.2;
    static constexpr double kPendingWidth = 2.0;
    static constexpr double kDash = 7;
    static constexpr double kGap = 6;
    static constexpr double kArrowLength = 9;
    static constexpr double kHitTolerance = 10;
    static constexpr double kHitStep = 6;

    explicit BusinessConnectionPainter(BusinessConnectionPaint inputs);

    // Leaves the side of `from` that faces `to` and enters `to` horizontally.
    static QPainterPath buildEdgePath(const QRectF& from, const QRectF& to);
    // The nearest link closer than 10 world units to `point`; the earlier on a tie.
    static std::optional<QString> hitConnectionId(QPointF point, const BusinessCardRects& rects,
                                                  const QList<BusinessConnection>& connections);

    void paint(QPainter& painter) const;
    bool shouldRepaint(const BusinessConnectionPainter& old) const;

    const BusinessConnectionPaint& inputs() const { return inputs_; }

    // A path as a polyline with its running lengths (defined where it is drawn).
    struct Flattened;

private:
    void drawDashed(QPainter& painter, const Flattened& line, const QPen& pen) const;
    // Appends the head whose tip is `tip`, pointing away from `towards`.
    static void drawArrowHead(QPainterPath& heads, QPointF tip, QPointF towards);

    BusinessConnectionPaint inputs_;
};

#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;
class DottedBorderBoxPainter;

// A box decoration drawing a dashed rounded outline around the box it
// decorates (drop zones, "add" tiles, upload previews, empty lanes).
class DottedBorderDecoration {
public:
    QColor color = Qt::black;
    qreal strokeWidth = 1;
    qreal dashLength = 4;
    qreal gapLength = 4;
    qreal radius = 8;

    std::unique_ptr<DottedBorderBoxPainter> createBoxPainter() const;
};

// Paints one decoration into boxes; keeps a copy of the decoration.
class DottedBorderBoxPainter {
public:
    explicit DottedBorderBoxPainter(const DottedBorderDecoration& decoration);

    const DottedBorderDecoration& decoration() const { return decoration_; }
    // Outlines the box of `size` at `offset`; nothing without a size that is
    // positive in both dimensions.
    void paint(QPainter& painter, const QPointF& offset, std::optional<QSizeF> size) const;

private:
    DottedBorderDecoration decoration_;
};

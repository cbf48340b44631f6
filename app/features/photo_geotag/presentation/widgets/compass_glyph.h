#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QRectF;

// The compass of the coordinates row, drawn on a grid 12.4 units across the rectangle's
// width. Draws nothing into a rectangle without width or height.
void paintCompassGlyph(const QRectF& rect, QPainter& painter, const QColor& color);

// The compass in a square of `size`.
class CompassGlyph : public QWidget {
public:
    CompassGlyph(int size, QColor color, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
    QColor color_;
};

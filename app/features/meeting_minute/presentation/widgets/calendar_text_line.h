#pragma once

#include <QString>

#include <memory>

class QFont;
class QPainter;
class QRectF;
class QTextLayout;

// One line of text shaped once and kept: drawn as QPainter::drawText(box, Qt::AlignLeft |
// Qt::AlignVCenter, text) draws it, without shaping it again on every paint. A busy calendar
// paints dozens of card titles and times per frame.
class CalendarTextLine {
public:
    CalendarTextLine() = default;
    CalendarTextLine(const QString& text, const QFont& font);

    bool isNull() const { return !layout_; }
    qreal width() const;
    // Centred on the line's exact height in `box`, clipped to it when the line overflows.
    void draw(QPainter& painter, const QRectF& box) const;

private:
    std::shared_ptr<QTextLayout> layout_;
};

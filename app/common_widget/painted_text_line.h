#pragma once

#include <QString>
#include <Qt>

#include <memory>

class QFont;
class QPainter;
class QPaintDevice;
class QRectF;
class QTextLayout;

// One line of text shaped once and kept: drawn as QPainter::drawText(box, Qt::AlignLeft |
// Qt::AlignVCenter, text) draws it, without shaping it again on every paint. Lists paint
// dozens of names, times and titles per frame, and shaping each costs more than drawing it.
// Copies share one layout.
class PaintedTextLine {
public:
    PaintedTextLine() = default;
    // `direction` is the one drawText lays the line out in (its painter's, or the forced
    // one of Qt::TextForceLeftToRight); Qt::LayoutDirectionAuto takes the text's own.
    // `device` resolves the font as drawText does on that device.
    PaintedTextLine(const QString& text, const QFont& font,
                    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto,
                    const QPaintDevice* device = nullptr);

    // The line of `text` in `font` on `device`, kept for later paints of the same: a window
    // built again shows the same names and times, and shaping them again is the cost.
    static PaintedTextLine shared(const QString& text, const QFont& font,
                                  Qt::LayoutDirection direction, const QPaintDevice* device);
    // Whether drawText could lay `text` out differently from one shaped line (breaks, tabs,
    // mnemonics).
    static bool isPlainLine(const QString& text);

    bool isNull() const { return !layout_; }
    // Centred on the line's exact height in `box`, clipped to it when the line overflows.
    void draw(QPainter& painter, const QRectF& box) const;

private:
    std::shared_ptr<QTextLayout> layout_;
};

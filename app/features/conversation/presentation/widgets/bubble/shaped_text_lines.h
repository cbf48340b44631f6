#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QPainter;
class QRect;
class QTextLayout;

// A plain text broken into lines at a width and kept: each line on a whole pixel below the
// last plus the font's leading, as QPainter::drawText sets them. Lines that would start at or
// below `maxHeight` are never shaped, so a long text costs no more than what shows of it.
// Copies share the shaped lines.
class ShapedTextLines {
public:
    // The width a line that must never break is laid out at.
    static constexpr qreal kUnbroken = 0x01000000;

    ShapedTextLines() = default;
    ShapedTextLines(const QString& text, const QFont& font, qreal lineWidth,
                    qreal maxHeight = kUnbroken);
    // The same, kept for later rows showing the same text in the same font and room: a window
    // of rows is laid out anew each time it shows, and shaping is most of a row's cost.
    static ShapedTextLines shared(const QString& text, const QFont& font, qreal lineWidth,
                                  qreal maxHeight = kUnbroken);

    bool isNull() const { return !shaped_; }
    QString text() const;
    // From the first line's top to the last shaped line's bottom; an empty text is one line of
    // the font high.
    qreal height() const;
    qreal naturalWidth() const;
    // Whether lines were left unshaped below `maxHeight`.
    bool cut() const;
    int lineCount() const;
    // The height a box showing at most `maxHeight` of the lines takes.
    int boxHeight(int maxHeight) const;

    // Drawn from the top of `box`, or centred in it; right-to-left text against its right edge;
    // clipped to the box, lines starting below it left out.
    void draw(QPainter& painter, const QRect& box, bool centred) const;

private:
    struct Shaped;
    std::shared_ptr<const Shaped> shaped_;
};

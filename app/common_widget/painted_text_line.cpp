/*
 * Lays out a single line of text once so that it can be painted many times. The constructor does
 * the costly work, shared keeps finished lines in a bounded cache, and draw only positions and
 * clips. Callers can test a text with isPlainLine first, since just one line is ever created.
 */
#include "common_widget/painted_text_line.h"

#include "common_widget/kept_cache.h"

#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

PaintedTextLine::PaintedTextLine(const QString& text, const QFont& font,
                                 Qt::LayoutDirection direction, const QPaintDevice* device)
    : layout_(std::make_shared<QTextLayout>(text, font, device)) {
    // Laid out as QPainter::drawText lays out a line: trailing spaces count, no width limit.
    QTextOption option;
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(direction);
    layout_->setTextOption(option);
    // Keeps the glyphs once laid out.
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout_->endLayout();
}

namespace {

// Holds everything the layout depends on. The resolution belongs here because a font sized in
// points has a different pixel size at another DPI.
struct PaintedTextLineKey {
    QString text;
    QFont font;
    int direction = 0;
    int dpiX = 0;
    int dpiY = 0;
    bool operator==(const PaintedTextLineKey&) const = default;
};

size_t qHash(const PaintedTextLineKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.direction, key.dpiX, key.dpiY);
}

} // namespace

PaintedTextLine PaintedTextLine::shared(const QString& text, const QFont& font,
                                        Qt::LayoutDirection direction, const QPaintDevice* device) {
    // Bounded: a long session's texts are not kept forever. Laid out in logical pixels, a line
    // holds at any device pixel ratio.
    static KeptCache<PaintedTextLineKey, PaintedTextLine> known(2048);
    const PaintedTextLineKey key{text, font, int(direction), device ? device->logicalDpiX() : 0,
                                 device ? device->logicalDpiY() : 0};
    if (const PaintedTextLine* kept = known.find(key)) {
        // The copy shares ownership of the layout, so it stays usable after the cache has dropped
        // its entry.
        return *kept;
    }
    return known.keep(key, PaintedTextLine(text, font, direction, device));
}

// Rejects line breaks, tabs and the ampersand, which QPainter::drawText can treat specially
// depending on its flags: "Save & close" gives false. An empty text counts as plain, and draw then
// paints nothing.
bool PaintedTextLine::isPlainLine(const QString& text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\t':
        case u'&':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            return false;
        default:
            break;
        }
    }
    return true;
}

void PaintedTextLine::draw(QPainter& painter, const QRectF& box) const {
    if (!layout_ || layout_->lineCount() == 0 || layout_->text().isEmpty()) {
        return;
    }
    const QTextLine line = layout_->lineAt(0);
    const qreal height = line.ascent() + line.descent();
    const qreal top = box.top() + (box.height() - height) / 2;
    // Clipping, with its save and restore, is set up just for a line that sticks out of the box.
    // IntersectClip keeps a clip the caller has already set.
    const bool clip = !box.contains(QRectF(box.left(), top, line.naturalTextWidth(), height));
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(box.left(), top));
    if (clip) {
        painter.restore();
    }
}

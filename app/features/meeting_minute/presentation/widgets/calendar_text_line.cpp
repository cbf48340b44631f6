/*
 * Shapes the text into a single cached line at construction, so that draw() only has to place and
 * paint it; copies share that layout through the pointer.
 */
#include "features/meeting_minute/presentation/widgets/calendar_text_line.h"

#include <QPainter>
#include <QTextLayout>

CalendarTextLine::CalendarTextLine(const QString& text, const QFont& font)
    : layout_(std::make_shared<QTextLayout>(text, font)) {
    // Laid out as QPainter::drawText lays out a line: trailing spaces count, no width limit.
    QTextOption option;
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    layout_->setTextOption(option);
    // Keeps the glyphs once laid out.
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    if (line.isValid()) {
        // Wide enough that the text does not wrap; only the first line is ever drawn.
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout_->endLayout();
}

// Zero for a default-constructed object, which has no layout.
qreal CalendarTextLine::width() const {
    return layout_ && layout_->lineCount() > 0 ? layout_->lineAt(0).naturalTextWidth() : 0;
}

void CalendarTextLine::draw(QPainter& painter, const QRectF& box) const {
    if (!layout_ || layout_->lineCount() == 0 || layout_->text().isEmpty()) {
        return;
    }
    const QTextLine line = layout_->lineAt(0);
    const qreal height = line.ascent() + line.descent();
    // With a box top of 10, a box height of 20 and a line height of 14, the line starts at 13. A
    // line taller than the box sticks out equally above and below.
    const qreal top = box.top() + (box.height() - height) / 2;
    const bool clip = !box.contains(QRectF(box.left(), top, line.naturalTextWidth(), height));
    // Text that fits skips the save, clip and restore.
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(box.left(), top));
    if (clip) {
        painter.restore();
    }
}

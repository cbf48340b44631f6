/*
 * Measures and paints the pieces of a PDF page. layoutSize and paint both branch on the kind, and
 * for text both go through fontFor and layOut, so lines break alike when measured and painted at
 * the same width. An aligned element asks its child for its natural size, computes a box no larger
 * than its own and lets the child paint itself there, which is how elements nest. Neither method
 * changes the element, and copies of an aligned element share one immutable child.
 */
#include "utils/pdf/pdf_element.h"

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Font sizes are in points of the painter's coordinates; Qt sizes fonts by
// the device's resolution before the painter's scale applies.
double deviceScale(const QPainter& painter) {
    // On a 1200 dpi device the factor is 72 / 1200 = 0.06, so a 12 point style asks for 0.72
    // points, which is 12 device units; the painter's scale then enlarges these to the real size.
    // Without a device or a usable resolution sizes pass unchanged.
    const QPaintDevice* device = painter.device();
    return device && device->logicalDpiY() > 0 ? 72.0 / device->logicalDpiY() : 1.0;
}

QFont fontFor(const QPainter& painter, const PdfTextStyle& style) {
    QFont font = painter.font();
    // An empty family keeps the one of the painter's current font.
    if (!style.fontFamily.isEmpty()) {
        font.setFamilies({style.fontFamily});
    }
    const double scale = deviceScale(painter);
    // Qt refuses point sizes of zero or less, hence the lower bound.
    font.setPointSizeF(std::max(0.01, style.fontSize * scale));
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * scale);
    return font;
}

struct TextLines {
    double width = 0;
    double height = 0;
};

// Lays the text out at `width` (or on single unwrapped lines when infinite).
TextLines layOut(QTextLayout& layout, double width, std::optional<int> maxLines,
                 Qt::Alignment alignment) {
    QTextOption option(alignment);
    // This wrap mode breaks inside a word only when no word boundary fits the line.
    option.setWrapMode(std::isinf(width) ? QTextOption::NoWrap
                                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    TextLines lines;
    layout.beginLayout();
    // Text beyond maxLines gets no line at all, so it is neither measured nor painted; a limit of
    // 0 yields an empty size.
    for (int count = 0; !maxLines || count < *maxLines; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // A line holds only what fits its width: "unlimited" is a huge one
        // (within Qt's fixed-point range).
        line.setLineWidth(std::isinf(width) ? 1e7 : width);
        line.setPosition(QPointF(0, lines.height));
        lines.height += line.height();
        // The natural width is what the text really occupies, so an unlimited line reports its own
        // length and not the huge width set above.
        lines.width = std::max(lines.width, line.naturalTextWidth());
    }
    layout.endLayout();
    return lines;
}

} // namespace

PdfElement PdfElement::text(QString text, PdfTextStyle style, Qt::Alignment alignment,
                            std::optional<int> maxLines) {
    PdfElement element;
    element.kind_ = Kind::Text;
    element.text_ = std::move(text);
    element.style_ = std::move(style);
    element.alignment_ = alignment;
    element.maxLines_ = maxLines;
    return element;
}

// The bytes are not decoded here, and the layout size is the one given, whatever the picture's
// pixel dimensions; decoding waits until paint.
PdfElement PdfElement::image(QByteArray png, QSizeF size) {
    PdfElement element;
    element.kind_ = Kind::Image;
    element.png_ = std::move(png);
    element.size_ = size;
    return element;
}

PdfElement PdfElement::aligned(PdfElement child, Qt::Alignment alignment) {
    PdfElement element;
    element.kind_ = Kind::Aligned;
    element.alignment_ = alignment;
    element.child_ = std::make_shared<const PdfElement>(std::move(child));
    return element;
}

QSizeF PdfElement::layoutSize(const QPainter& painter, double maxWidth) const {
    switch (kind_) {
    case Kind::Empty:
        return {};
    case Kind::Image:
        return size_;
    case Kind::Aligned: {
        const QSizeF inner = child_->layoutSize(painter, maxWidth);
        // The height bound is the child's own height, so the width decides: 200 x 50 at a maxWidth
        // of 100 becomes 100 x 25. Text is already capped at maxWidth, so this matters for
        // pictures.
        return inner.width() > maxWidth
                   ? inner.scaled(maxWidth, inner.height(), Qt::KeepAspectRatio)
                   : inner;
    }
    case Kind::Text: {
        QTextLayout layout(text_, fontFor(painter, style_), painter.device());
        const TextLines lines = layOut(layout, maxWidth, maxLines_, alignment_);
        return {std::min(lines.width, maxWidth), lines.height};
    }
    }
    return {};
}

void PdfElement::paint(QPainter& painter, const QRectF& box) const {
    switch (kind_) {
    case Kind::Empty:
        return;
    case Kind::Image: {
        const QImage picture = QImage::fromData(png_, "PNG");
        // Undecodable bytes draw nothing, and an empty size has no aspect ratio to keep.
        if (picture.isNull() || size_.isEmpty()) {
            return;
        }
        // Unlike an aligned child, a picture also grows: 100 x 50 in a 300 x 300 box becomes 300 x
        // 150, with 75 free above and below.
        QSizeF fitted = size_.scaled(box.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(box.center());
        painter.drawImage(target, picture);
        return;
    }
    case Kind::Aligned: {
        // Infinite width asks for the natural size, which for text is that of unwrapped lines.
        QSizeF inner = child_->layoutSize(painter, std::numeric_limits<double>::infinity());
        if (inner.width() > box.width() || inner.height() > box.height()) {
            inner = inner.scaled(box.size(), Qt::KeepAspectRatio);
        }
        QRectF target(QPointF(), inner);
        // Right is tested before centre, and left is the fallback. For a child 80 wide in a box
        // from 0 to 200, x is 120, 60 or 0; the vertical axis works the same way.
        const double x = alignment_ & Qt::AlignRight     ? box.right() - inner.width()
                         : alignment_ & Qt::AlignHCenter ? box.center().x() - inner.width() / 2
                                                         : box.left();
        const double y = alignment_ & Qt::AlignBottom    ? box.bottom() - inner.height()
                         : alignment_ & Qt::AlignVCenter ? box.center().y() - inner.height() / 2
                                                         : box.top();
        target.moveTopLeft(QPointF(x, y));
        child_->paint(painter, target);
        return;
    }
    case Kind::Text: {
        QTextLayout layout(text_, fontFor(painter, style_), painter.device());
        // Lines wrap anew at the box's width and nothing clips them to its height, so a box
        // narrower than the measured width can be overrun at the bottom.
        layOut(layout, box.width(), maxLines_, alignment_);
        // Saving the state keeps the pens set here from leaking into whatever is painted next.
        painter.save();
        painter.setPen(style_.color);
        layout.draw(&painter, box.topLeft());
        if (style_.lineThrough) {
            QPen pen(style_.decorationColor);
            pen.setWidthF(style_.decorationThickness);
            painter.setPen(pen);
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine line = layout.lineAt(i);
                // The stroke covers each line's natural extent and not the whole box, so it
                // follows the alignment. With a top of 100 and an ascent of 10 it runs at 106.5.
                const QRectF ink = line.naturalTextRect().translated(box.topLeft());
                // Through the middle of the lower-case letters.
                const double y = ink.top() + line.ascent() * 0.65;
                painter.drawLine(QPointF(ink.left(), y), QPointF(ink.right(), y));
            }
        }
        painter.restore();
        return;
    }
    }
}

#pragma once

#include "utils/pdf/pdf_text_style.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <Qt>

#include <memory>
#include <optional>

class QPainter;
class QRectF;

// One piece of a generated PDF page: nothing, a text run, a PNG picture, or
// another element placed in its box. Painted with a QPainter whose
// coordinates are points (for QPdfWriter: scaled by resolution / 72).
class PdfElement {
public:
    enum class Kind { Empty, Text, Image, Aligned };

    // An empty box of no size.
    PdfElement() = default;
    static PdfElement text(QString text, PdfTextStyle style,
                           Qt::Alignment alignment = Qt::AlignLeft,
                           std::optional<int> maxLines = std::nullopt);
    // A PNG drawn at `size` points, fitted ("contain") and centred in its box.
    static PdfElement image(QByteArray png, QSizeF size);
    // `child` placed in its box by `alignment`, scaled down (never up) to fit.
    static PdfElement aligned(PdfElement child, Qt::Alignment alignment);

    Kind kind() const { return kind_; }
    const QString& textValue() const { return text_; }
    const PdfTextStyle& style() const { return style_; }
    Qt::Alignment alignment() const { return alignment_; }
    std::optional<int> maxLines() const { return maxLines_; }
    const QByteArray& png() const { return png_; }
    const PdfElement* child() const { return child_.get(); }

    // The size it takes in points, wrapping text at `maxWidth`.
    QSizeF layoutSize(const QPainter& painter, double maxWidth) const;
    void paint(QPainter& painter, const QRectF& box) const;

private:
    Kind kind_ = Kind::Empty;
    QString text_;
    PdfTextStyle style_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    std::optional<int> maxLines_;
    QByteArray png_;
    QSizeF size_;
    std::shared_ptr<const PdfElement> child_;
};

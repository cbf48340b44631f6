#pragma once

#include "utils/pdf/pdf_text_style.h"

#include <QColor>
#include <QtGlobal>

#include <optional>

// The style of a text run in a generated PDF. Equal when every field is
// equal, colours compared by their ARGB value.
struct PdfShapedStyle {
    double fontSize = 12;
    QColor color = Qt::black;
    bool bold = false;
    double letterSpacing = 0;
    // Wrap width in points; nothing keeps the run on one line.
    std::optional<double> maxWidth;
    bool strikethrough = false;

    // The writer's style: no fallback fonts; a line-through of thickness 2
    // in the text colour when struck through.
    PdfTextStyle toPdf() const;

    bool operator==(const PdfShapedStyle& other) const;
    bool operator!=(const PdfShapedStyle& other) const { return !(*this == other); }
};

size_t qHash(const PdfShapedStyle& style, size_t seed = 0) noexcept;

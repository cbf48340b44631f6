/*
 * Converts a shaped run's style for the PDF writer, and lets it serve in a hash key. Equality and
 * hash read the same six fields, so equal styles hash alike; a new field belongs in both.
 */
#include "utils/pdf/pdf_shaped_style.h"

#include <QHashFunctions>

PdfTextStyle PdfShapedStyle::toPdf() const {
    PdfTextStyle style;
    style.color = color;
    style.fontSize = fontSize;
    style.bold = bold;
    style.letterSpacing = letterSpacing;
    if (strikethrough) {
        style.lineThrough = true;
        style.decorationColor = color;
        style.decorationThickness = 2;
    }
    return style;
}

bool PdfShapedStyle::operator==(const PdfShapedStyle& other) const {
    return fontSize == other.fontSize && color.rgba() == other.color.rgba() && bold == other.bold &&
           letterSpacing == other.letterSpacing && maxWidth == other.maxWidth &&
           strikethrough == other.strikethrough;
}

size_t qHash(const PdfShapedStyle& style, size_t seed) noexcept {
    // has_value() goes in beside value_or(0.0), so no wrap width and a width of 0 feed the hash
    // different input.
    return qHashMulti(seed, style.fontSize, style.color.rgba(), style.bold, style.letterSpacing,
                      style.maxWidth.has_value(), style.maxWidth.value_or(0.0),
                      style.strikethrough);
}

#pragma once

#include <QString>

class QTextLine;

// Qt lets a line end between any two Myanmar clusters, so a layout breaks a Myanmar word
// (written without spaces) inside a syllable ("ဝ" | "င်"). These keep painted text's breaks
// between syllables.

// Whether a line may end before `index` as far as Myanmar syllables go: true between two
// syllables and wherever the text on either side is not Myanmar (Qt's own rules decide there).
bool isMyanmarSyllableBoundary(const QString& text, qsizetype index);

// Lays `line` out at `width` as QTextLine::setLineWidth does, then, when Qt ended it inside
// a syllable, lays it out again to end at the last syllable boundary (its width is then that
// of what it holds; a syllable wider than the whole line is still cut). `text` is the
// layout's text.
void setLineWidthAtSyllables(QTextLine& line, const QString& text, double width);

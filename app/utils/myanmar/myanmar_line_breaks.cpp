#include "utils/myanmar/myanmar_line_breaks.h"

#include <QTextLine>

namespace {

constexpr char16_t kKillingAsat = 0x103A;
constexpr char16_t kStackingVirama = 0x1039;

bool isMyanmarLetterOrMark(char16_t c) {
    return c >= 0x1000 && c <= 0x109F;
}

// A letter that can start a syllable: consonants, independent vowels, the great SA, digits
// and the section marks.
bool canStartSyllable(char16_t c) {
    return (c >= 0x1000 && c <= 0x102A) || c == 0x103F || (c >= 0x1040 && c <= 0x104F);
}

bool isMyanmarDigit(char16_t c) {
    return c >= 0x1040 && c <= 0x1049;
}

} // namespace

bool isMyanmarSyllableBoundary(const QString& text, qsizetype index) {
    if (index <= 0 || index >= text.size()) {
        return true;
    }
    const char16_t before = text.at(index - 1).unicode();
    const char16_t here = text.at(index).unicode();
    if (!isMyanmarLetterOrMark(before) || !isMyanmarLetterOrMark(here)) {
        return true;
    }
    const char16_t after = index + 1 < text.size() ? text.at(index + 1).unicode() : u'\0';
    // A letter starts a syllable unless it is stacked under the one before, killed onto it
    // by an asat, or stacks the next one; numbers stay whole.
    return canStartSyllable(here) && before != kStackingVirama && after != kKillingAsat &&
           after != kStackingVirama && !(isMyanmarDigit(before) && isMyanmarDigit(here));
}

void setLineWidthAtSyllables(QTextLine& line, const QString& text, double width) {
    line.setLineWidth(width);
    const qsizetype start = line.textStart();
    const qsizetype end = start + line.textLength();
    if (end >= text.size() || isMyanmarSyllableBoundary(text, end)) {
        return;
    }
    for (qsizetype cut = end - 1; cut > start; --cut) {
        if (isMyanmarSyllableBoundary(text, cut)) {
            // Laid out again just wide enough for the text up to the cut, Qt ends the line there.
            const double upToCut = line.cursorToX(int(cut)) - line.cursorToX(int(start));
            line.setLineWidth(upToCut + 0.01);
            return;
        }
    }
}

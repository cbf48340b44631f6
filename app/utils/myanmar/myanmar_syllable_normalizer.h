#pragma once

#include <QString>

#include <optional>

// The repair of one syllable: replace [start, end) of the given text by
// `replacement` and put the caret at `caret` (UTF-16 offsets of that text).
struct MyanmarRepair {
    qsizetype start = 0;
    qsizetype end = 0;
    QString replacement;
    qsizetype caret = 0;
    bool operator==(const MyanmarRepair&) const = default;
};

// Burmese may be typed with the vowel sign E (U+1031) or the medial RA (U+103C)
// before the consonant and with marks in any order; stored text has the base
// first and its marks in a fixed rank order without duplicates.
class MyanmarSyllableNormalizer {
public:
    // The smallest repair that puts the syllable holding the character before
    // the caret into stored order, or nothing when it already is in order, is
    // not Myanmar, or holds something the order does not cover (a stacked
    // consonant, an unknown mark, a mark other than U+1037/U+1038 after an asat).
    static std::optional<MyanmarRepair> repairBeforeCaret(const QString& text, qsizetype caret);
};

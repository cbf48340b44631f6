/*
 * Brings one Burmese syllable into stored order and reports the change as a small replacement.
 * repairBeforeCaret widens from the character before the caret to the surrounding run,
 * segmentContaining walks that run from its start to the syllable holding the character,
 * normalizeSegment rebuilds it as base plus sorted marks, and minimalFix trims what old and new
 * text share. Each of these helpers can return nullopt, which ends the repair with no change.
 * Segment and repair offsets count from the start of the whole text, not of the run.
 */
#include "utils/myanmar/myanmar_syllable_normalizer.h"

#include <algorithm>

namespace {

constexpr char16_t kNormalizerZwnj = 0x200C;
constexpr char16_t kStackingSign = 0x1039;
constexpr char16_t kAsat = 0x103A;

bool inRange(char16_t c, char16_t first, char16_t last) {
    return c >= first && c <= last;
}

bool isSectionMark(char16_t c) {
    return c == 0x104A || c == 0x104B;
}

// Section marks end a run although they lie in the same block. A ZWNJ stays inside, so one typed
// ahead of a pre-base sign is seen together with the base that follows.
bool isRunUnit(char16_t c) {
    return c == kNormalizerZwnj || (inRange(c, 0x1000, 0x109F) && !isSectionMark(c));
}

// Covers more than rank does: U+1039, for example, is a mark here but has rank 0, so it stays in
// its segment and then makes normalizeSegment give up.
bool isCombiningMark(char16_t c) {
    return inRange(c, 0x102B, 0x103E) || inRange(c, 0x1056, 0x1059) || inRange(c, 0x105E, 0x1060) ||
           inRange(c, 0x1062, 0x1064) || inRange(c, 0x1067, 0x106D) || inRange(c, 0x1071, 0x1074) ||
           inRange(c, 0x1082, 0x108D) || c == 0x108F || inRange(c, 0x109A, 0x109D);
}

// Inside a run every character is a run unit.
bool isBase(char16_t c) {
    return c != kNormalizerZwnj && !isCombiningMark(c);
}

bool isPreBaseSign(char16_t c) {
    return c == 0x1031 || c == 0x103C;
}

// Asat itself is included so that a doubled asat passes and is then dropped as a duplicate.
bool isAfterAsatSign(char16_t c) {
    return c == kAsat || c == 0x1037 || c == 0x1038;
}

// Position of a mark in stored order; 0 for a character the order does not cover.
int rank(char16_t c) {
    switch (c) {
    case 0x103B:
        return 1;
    case 0x103C:
        return 2;
    case 0x103D:
        return 3;
    case 0x103E:
        return 4;
    case 0x1031:
        return 5;
    case 0x102D:
    case 0x102E:
    case 0x1032:
        return 6;
    case 0x102F:
    case 0x1030:
        return 7;
    case 0x102B:
    case 0x102C:
        return 8;
    case 0x1036:
        return 9;
    // U+1037 comes before U+103A, in line with their canonical combining classes 7 and 9, so
    // Unicode normalization leaves this order alone.
    case 0x1037:
        return 10;
    case 0x103A:
        return 11;
    case 0x1038:
        return 12;
    default:
        return 0;
    }
}

struct Segment {
    qsizetype start; // first unit of the head (non-joiners and marks typed before the base)
    qsizetype base;
    qsizetype end;
};

// Marks always join the base before them, so a head can arise only at the start of the run or from
// a ZWNJ. U+1031 U+1000 U+103B gives start 0, base 1, end 3, whereas in U+1000 U+1031 U+1001 the
// sign belongs to the first consonant.
std::optional<Segment> segmentContaining(const QString& text, qsizetype runStart, qsizetype runEnd,
                                         qsizetype position) {
    qsizetype s = runStart;
    while (s < runEnd) {
        qsizetype b = s;
        while (b < runEnd && !isBase(text[b].unicode())) {
            ++b;
        }
        // Signs still waiting for their consonant, such as a lone U+1031, are left as typed.
        if (b >= runEnd) {
            return std::nullopt;
        }
        qsizetype e = b + 1;
        while (e < runEnd) {
            const char16_t c = text[e].unicode();
            const bool stacked = isBase(c) && text[e - 1].unicode() == kStackingSign;
            if (!isCombiningMark(c) && !stacked) {
                break;
            }
            ++e;
        }
        if (position < e) {
            return Segment{s, b, e};
        }
        s = e;
    }
    return std::nullopt;
}

// Typed U+1031 U+1000 U+103B U+1031 collects the marks 1031, 103B, 1031, drops the repeat, sorts
// by rank and returns U+1000 U+103B U+1031.
std::optional<QString> normalizeSegment(const QString& text, const Segment& segment) {
    QString marks;
    bool hadPreBase = false;
    for (qsizetype i = segment.start; i < segment.base; ++i) {
        const char16_t c = text[i].unicode();
        if (c == kNormalizerZwnj) {
            continue;
        }
        if (!isPreBaseSign(c)) {
            return std::nullopt;
        }
        marks += QChar(c);
        hadPreBase = true;
    }
    bool afterAsat = false;
    for (qsizetype i = segment.base + 1; i < segment.end; ++i) {
        const char16_t c = text[i].unicode();
        if (rank(c) == 0 || (afterAsat && !isAfterAsatSign(c))) {
            return std::nullopt;
        }
        afterAsat = afterAsat || c == kAsat;
        marks += QChar(c);
    }

    QString unique;
    for (const QChar c : marks) {
        if (!unique.contains(c)) {
            unique += c;
        }
    }
    std::stable_sort(unique.begin(), unique.end(),
                     [](QChar a, QChar b) { return rank(a.unicode()) < rank(b.unicode()); });

    QString normalized;
    // Without a moved sign the head holds nothing but ZWNJs, which are kept; once a sign moves
    // behind the base, they are dropped.
    if (!hadPreBase) {
        normalized += QStringView(text).mid(segment.start, segment.base - segment.start);
    }
    normalized += text[segment.base];
    normalized += unique;
    return normalized;
}

std::optional<MyanmarRepair> minimalFix(const QString& text, const Segment& segment,
                                        const QString& normalized, qsizetype caret) {
    const QStringView old = QStringView(text).mid(segment.start, segment.end - segment.start);
    if (old == normalized) {
        return std::nullopt;
    }
    qsizetype prefix = 0;
    while (prefix < old.size() && prefix < normalized.size() && old[prefix] == normalized[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    // Subtracting the prefix keeps the two matches from overlapping on repeated marks. For U+1000
    // U+102D U+102D against U+1000 U+102D the prefix is 2 and the suffix 0, so the repair deletes
    // 2 to 3 and a caret at 3 moves to 2.
    while (suffix < old.size() - prefix && suffix < normalized.size() - prefix &&
           old[old.size() - 1 - suffix] == normalized[normalized.size() - 1 - suffix]) {
        ++suffix;
    }
    MyanmarRepair repair;
    repair.replacement = normalized.mid(prefix, normalized.size() - prefix - suffix);
    repair.start = segment.start + prefix;
    repair.end = segment.end - suffix;
    // A caret before the end of the replaced part lands behind the replacement; one at or after
    // that end shifts by the change in length.
    repair.caret = caret < repair.end
                       ? repair.start + repair.replacement.size()
                       : caret + repair.replacement.size() - (repair.end - repair.start);
    return repair;
}

} // namespace

std::optional<MyanmarRepair> MyanmarSyllableNormalizer::repairBeforeCaret(const QString& text,
                                                                          qsizetype caret) {
    if (caret <= 0 || caret > text.size() || !isRunUnit(text[caret - 1].unicode())) {
        return std::nullopt;
    }
    qsizetype runStart = caret - 1;
    while (runStart > 0 && isRunUnit(text[runStart - 1].unicode())) {
        --runStart;
    }
    // The run also extends past the caret, because the syllable may have more marks there.
    qsizetype runEnd = caret;
    while (runEnd < text.size() && isRunUnit(text[runEnd].unicode())) {
        ++runEnd;
    }
    const auto segment = segmentContaining(text, runStart, runEnd, caret - 1);
    if (!segment) {
        return std::nullopt;
    }
    const auto normalized = normalizeSegment(text, *segment);
    if (!normalized) {
        return std::nullopt;
    }
    return minimalFix(text, *segment, *normalized, caret);
}

/*
 * Checks which repair MyanmarSyllableNormalizer::repairBeforeCaret proposes for the syllable at
 * the caret, and when it proposes none. One table pairs misordered texts with the exact repair
 * expected; the other holds texts for which the result must be empty. The normalizer only
 * describes an edit, so applied() carries it out on a copy. That copy goes back in together with
 * the repair's own caret and must need no second repair, which ties the replaced range, the
 * replacement and the caret to each other.
 */
#include "../text/qstring_print.h"
#include "utils/myanmar/myanmar_syllable_normalizer.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Spells text as single UTF-16 units, so the order of the marks can be read in the tables; a
// rendered literal would hide it.
QString normalizerUnits(std::initializer_list<char16_t> codes) {
    QString text;
    for (const char16_t c : codes) {
        text += QChar(c);
    }
    return text;
}

// The range is half open and replace() takes a length, hence the subtraction: start 1 and end 3
// replace two units.
QString applied(const QString& text, const MyanmarRepair& repair) {
    QString out = text;
    out.replace(repair.start, repair.end - repair.start, repair.replacement);
    return out;
}

} // namespace

TEST(MyanmarSyllableNormalizer, RepairsTheSyllableBeforeTheCaret) {
    struct Case {
        const char* name;
        QString text;
        qsizetype caret;
        MyanmarRepair repair;
    };
    // A repair lists start, end, replacement and new caret. In the duplicate mark row, {2, 3,
    // QString(), 2} removes unit 2, puts nothing in its place and moves the caret from 3 back to
    // 2.
    const Case cases[] = {
        {"E typed before the consonant",
         normalizerUnits({0x1031, 0x1000}),
         2,
         {0, 2, normalizerUnits({0x1000, 0x1031}), 2}},
        {"U then I",
         normalizerUnits({0x1000, 0x102F, 0x102D}),
         3,
         {1, 3, normalizerUnits({0x102D, 0x102F}), 3}},
        {"duplicate mark", normalizerUnits({0x1000, 0x102D, 0x102D}), 3, {2, 3, QString(), 2}},
        {"E and RA before the base",
         normalizerUnits({0x1031, 0x103C, 0x1000, 0x102C}),
         4,
         {0, 3, normalizerUnits({0x1000, 0x103C, 0x1031}), 4}},
        {"asat then dot below",
         normalizerUnits({0x1000, 0x103A, 0x1037}),
         3,
         {1, 3, normalizerUnits({0x1037, 0x103A}), 3}},
        {"medials out of order",
         normalizerUnits({0x1019, 0x103E, 0x103B}),
         3,
         {1, 3, normalizerUnits({0x103B, 0x103E}), 3}},
        // A non-joiner ahead of a plain head is kept; one mixed with pre-base signs is dropped.
        {"non-joiner head kept",
         normalizerUnits({0x200C, 0x1000, 0x102F, 0x102D}),
         4,
         {2, 4, normalizerUnits({0x102D, 0x102F}), 4}},
        {"non-joiner among pre-base signs",
         normalizerUnits({0x1031, 0x200C, 0x1000}),
         3,
         {0, 3, normalizerUnits({0x1000, 0x1031}), 2}},
        // The caret inside the syllable: only what is before it moves it.
        {"caret before the end of the syllable",
         normalizerUnits({0x1000, 0x102F, 0x102D, 0x1036}),
         2,
         {1, 3, normalizerUnits({0x102D, 0x102F}), 3}},
        {"second syllable of a run",
         normalizerUnits({0x1000, 0x102C, 0x1001, 0x102F, 0x102D}),
         5,
         {3, 5, normalizerUnits({0x102D, 0x102F}), 5}},
        {"after latin text",
         normalizerUnits({u'a', u' ', 0x1031, 0x1000}),
         4,
         {2, 4, normalizerUnits({0x1000, 0x1031}), 4}},
    };
    for (const Case& c : cases) {
        const auto repair = MyanmarSyllableNormalizer::repairBeforeCaret(c.text, c.caret);
        // Stops the test at the first row without a repair, because the lines below dereference
        // it.
        ASSERT_TRUE(repair) << c.name;
        EXPECT_EQ(*repair, c.repair) << c.name;
        // Applying a repair and asking again changes nothing more.
        const QString fixed = applied(c.text, *repair);
        EXPECT_FALSE(MyanmarSyllableNormalizer::repairBeforeCaret(fixed, repair->caret)) << c.name;
    }
}

TEST(MyanmarSyllableNormalizer, LeavesOrderedOrUncoveredTextAlone) {
    struct Case {
        const char* name;
        QString text;
        qsizetype caret;
    };
    // A caret past the end is refused, not clamped: {0x1031, 0x1000} with caret 3 gives nothing,
    // while the same text with caret 2 is repaired in the test above.
    const Case cases[] = {
        {"empty", QString(), 0},
        {"caret at start", normalizerUnits({0x1031, 0x1000}), 0},
        {"caret beyond the text", normalizerUnits({0x1031, 0x1000}), 3},
        {"latin before the caret", normalizerUnits({0x1031, 0x1000, u'a'}), 3},
        {"section mark before the caret", normalizerUnits({0x1031, 0x1000, 0x104A}), 3},
        {"already ordered", normalizerUnits({0x1000, 0x103C, 0x1031, 0x102C}), 4},
        {"stacked consonant", normalizerUnits({0x1019, 0x1039, 0x1017, 0x102C, 0x102D}), 5},
        {"E after an asat", normalizerUnits({0x1000, 0x103A, 0x1031}), 3},
        {"mark outside the rank table", normalizerUnits({0x1000, 0x1062, 0x102D}), 3},
        {"other sign ahead of the base", normalizerUnits({0x102D, 0x1000}), 2},
        {"marks without a base", normalizerUnits({0x102D, 0x102F}), 2},
        // A section mark ends the run: the syllable before it is not touched.
        {"run ends at the section mark", normalizerUnits({0x1031, 0x1000, 0x104A, 0x1000}), 4},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(MyanmarSyllableNormalizer::repairBeforeCaret(c.text, c.caret)) << c.name;
    }
}

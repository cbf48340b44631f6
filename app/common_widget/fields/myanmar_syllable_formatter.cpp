/*
 * Filters an edit by size and caret, asks the normalizer for a repair before the caret, and
 * splices the replacement into the new text.
 */
#include "common_widget/fields/myanmar_syllable_formatter.h"

#include "utils/myanmar/myanmar_syllable_normalizer.h"

const MyanmarSyllableFormatter& MyanmarSyllableFormatter::instance() {
    static const MyanmarSyllableFormatter formatter;
    return formatter;
}

TextEditingValue
MyanmarSyllableFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                           const TextEditingValue& newValue) const {
    const qsizetype caret = newValue.selectionExtent;
    // A range selection, a caret outside the text or a composing range in progress also lets the
    // edit through untouched.
    if (newValue.text.size() <= oldValue.text.size() || caret < 0 ||
        newValue.selectionBase != caret || caret > newValue.text.size() ||
        newValue.composingStart >= 0) {
        return newValue;
    }
    const auto repair = MyanmarSyllableNormalizer::repairBeforeCaret(newValue.text, caret);
    if (!repair) {
        return newValue;
    }
    // Only the units from start up to end are replaced, and both selection ends take the repair's
    // caret, so it stays collapsed.
    TextEditingValue result;
    result.text =
        newValue.text.left(repair->start) + repair->replacement + newValue.text.mid(repair->end);
    result.selectionBase = repair->caret;
    result.selectionExtent = repair->caret;
    return result;
}

/*
 * Compares a field's value before and after an edit and narrows a multi-unit deletion ending at
 * the caret to one unit, when that unit is a Myanmar mark. An edit that fails a check is returned
 * as it came. The result is rebuilt from the old text, since the new text has already lost the
 * marks to keep.
 */
#include "common_widget/fields/grapheme_safe_input_formatter.h"

namespace {

bool collapsedAndValid(const TextEditingValue& value) {
    return value.selectionBase >= 0 && value.selectionBase == value.selectionExtent;
}

} // namespace

const GraphemeSafeInputFormatter& GraphemeSafeInputFormatter::instance() {
    static const GraphemeSafeInputFormatter formatter;
    return formatter;
}

bool GraphemeSafeInputFormatter::isMyanmarCombiningMark(QChar unit) {
    struct Range {
        char16_t from;
        char16_t to;
    };
    static constexpr Range kRanges[] = {
        {0x102B, 0x103E}, {0x1056, 0x1059}, {0x105E, 0x1060}, {0x1062, 0x1064}, {0x1067, 0x106D},
        {0x1071, 0x1074}, {0x1082, 0x108D}, {0x108F, 0x108F}, {0x109A, 0x109D},
    };
    const char16_t u = unit.unicode();
    for (const Range& r : kRanges) {
        if (u >= r.from && u <= r.to) {
            return true;
        }
    }
    return false;
}

TextEditingValue
GraphemeSafeInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                             const TextEditingValue& newValue) const {
    if (!collapsedAndValid(oldValue) || !collapsedAndValid(newValue)) {
        return newValue;
    }
    const QString& oldText = oldValue.text;
    const QString& newText = newValue.text;
    const qsizetype removed = oldText.size() - newText.size();
    if (removed <= 1) {
        return newValue;
    }
    const qsizetype oldCaret = oldValue.selectionExtent;
    const qsizetype newCaret = newValue.selectionExtent;
    // As more than one unit went and newCaret is not negative, passing this puts oldCaret at 2 or
    // higher, so oldCaret - 1 is a valid index below.
    if (oldCaret > oldText.size() || newCaret > newText.size() || oldCaret - newCaret != removed) {
        return newValue;
    }
    if (QStringView(newText).left(newCaret) != QStringView(oldText).left(newCaret) ||
        QStringView(newText).mid(newCaret) != QStringView(oldText).mid(oldCaret)) {
        return newValue;
    }
    if (!isMyanmarCombiningMark(oldText.at(oldCaret - 1))) {
        return newValue;
    }
    // Old text U+1000 U+103B U+102D with the caret at 3, new text empty: the result is U+1000
    // U+103B with the caret at 2.
    TextEditingValue result;
    result.text = oldText.left(oldCaret - 1) + oldText.mid(oldCaret);
    result.selectionBase = oldCaret - 1;
    result.selectionExtent = oldCaret - 1;
    return result;
}

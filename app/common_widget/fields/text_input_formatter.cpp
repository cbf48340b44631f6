/*
 * Checks or trims the text an edit would leave, by allowed characters, by length or by numeric
 * value. No formatter here remembers earlier edits: each call decides from the values passed in
 * and a limit fixed at construction. Returning the old value cancels the edit, while a shortened
 * text needs its selection offsets adjusted with it.
 */
#include "common_widget/fields/text_input_formatter.h"

#include <algorithm>

namespace {

// Maps an offset of the old text to the filtered text: the kept units before it.
qsizetype mapOffset(const QList<bool>& kept, qsizetype offset) {
    if (offset < 0) {
        return offset;
    }
    // An offset past the end counts as the end. For "1a2b" with the digits kept, offset 3 maps to
    // 2.
    const qsizetype end = std::min<qsizetype>(offset, kept.size());
    return std::count(kept.cbegin(), kept.cbegin() + end, true);
}

} // namespace

FilteringTextInputFormatter::FilteringTextInputFormatter(QRegularExpression allowed)
    : allowed_(std::move(allowed)) {
}

const FilteringTextInputFormatter& FilteringTextInputFormatter::digitsOnly() {
    static const FilteringTextInputFormatter instance(
        QRegularExpression(QStringLiteral("^[0-9]$")));
    return instance;
}

TextEditingValue
FilteringTextInputFormatter::formatEditUpdate(const TextEditingValue& /*oldValue*/,
                                              const TextEditingValue& newValue) const {
    const QString& text = newValue.text;
    QString out;
    out.reserve(text.size());
    QList<bool> kept(text.size(), false);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        const QString unit = text.mid(i, len);
        // The pattern sees one code point at a time, so one that needs two would drop everything.
        if (allowed_.match(unit).hasMatch()) {
            out += unit;
            for (qsizetype k = 0; k < len; ++k) {
                kept[i + k] = true;
            }
        }
        i += len;
    }
    // Equal length means nothing was dropped, so the value passes on whole, including fields not
    // copied below.
    if (out.size() == text.size()) {
        return newValue;
    }
    TextEditingValue result;
    result.text = out;
    result.selectionBase = mapOffset(kept, newValue.selectionBase);
    result.selectionExtent = mapOffset(kept, newValue.selectionExtent);
    return result;
}

LengthLimitingTextInputFormatter::LengthLimitingTextInputFormatter(qsizetype maxLength)
    : maxLength_(std::max<qsizetype>(0, maxLength)) {
}

TextEditingValue
LengthLimitingTextInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                   const TextEditingValue& newValue) const {
    if (newValue.text.size() <= maxLength_) {
        return newValue;
    }
    if (oldValue.text.size() == maxLength_) {
        return oldValue;
    }
    qsizetype cut = maxLength_;
    // Never split a surrogate pair.
    if (cut > 0 && newValue.text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    TextEditingValue result;
    result.text = newValue.text.left(cut);
    result.selectionBase = std::min(newValue.selectionBase, cut);
    result.selectionExtent = std::min(newValue.selectionExtent, cut);
    return result;
}

NumberLimitingTextInputFormatter::NumberLimitingTextInputFormatter(qint64 max)
    : max_(std::max<qint64>(0, max)) {
}

TextEditingValue
NumberLimitingTextInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                   const TextEditingValue& newValue) const {
    qint64 value = 0;
    for (const QChar c : newValue.text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            continue;
        }
        const int digit = c.unicode() - '0';
        // value * 10 + digit > max, without overflowing.
        if (digit > max_ || value > (max_ - digit) / 10) {
            return oldValue;
        }
        value = value * 10 + digit;
    }
    return newValue;
}

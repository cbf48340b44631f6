#pragma once

#include "utils/myanmar/myanmar_backspace_action.h"

#include <QRegularExpression>

// Rewrites one edit of a text control before it is shown: given the value
// before and after the edit, returns the value to keep (the new one or a
// corrected one). Formatters are chained, each seeing the previous one's result.
class TextInputFormatter {
public:
    virtual ~TextInputFormatter() = default;
    virtual TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                              const TextEditingValue& newValue) const = 0;
};

// Keeps only the characters matching `allowed` (one code point at a time); the
// caret keeps its place relative to the characters that stay.
class FilteringTextInputFormatter final : public TextInputFormatter {
public:
    explicit FilteringTextInputFormatter(QRegularExpression allowed);
    // 0-9 only.
    static const FilteringTextInputFormatter& digitsOnly();
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;

private:
    QRegularExpression allowed_;
};

// At most `maxLength` UTF-16 code units: a longer edit is cut to the limit, and
// when the old text was already full the edit is refused.
class LengthLimitingTextInputFormatter final : public TextInputFormatter {
public:
    explicit LengthLimitingTextInputFormatter(qsizetype maxLength);
    qsizetype maxLength() const { return maxLength_; }
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;

private:
    qsizetype maxLength_;
};

// Refuses an edit whose digits 0-9, read together with every other character skipped (so
// "1,234" reads 1234), make a number above `max`: the text before the edit stays, so typing
// or pasting past the limit changes nothing.
class NumberLimitingTextInputFormatter final : public TextInputFormatter {
public:
    explicit NumberLimitingTextInputFormatter(qint64 max);
    qint64 max() const { return max_; }
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;

private:
    qint64 max_;
};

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

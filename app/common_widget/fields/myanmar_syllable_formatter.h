#pragma once

#include "common_widget/fields/text_input_formatter.h"

// After an edit that added text at a collapsed caret, puts the marks of the
// Myanmar syllable before the caret into stored order (the plain-field twin of
// MyanmarQuillSyllableGuard). Deletions and selections are left alone.
// Stateless; every field shares instance().
class MyanmarSyllableFormatter final : public TextInputFormatter {
public:
    static const MyanmarSyllableFormatter& instance();

    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

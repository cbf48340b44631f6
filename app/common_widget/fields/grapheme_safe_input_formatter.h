#pragma once

#include "common_widget/fields/text_input_formatter.h"

#include <QChar>

// When one Backspace removed a whole Myanmar cluster (the consonant with its
// marks), only the last mark goes: users take marks back one at a time.
// Stateless; every field shares instance().
class GraphemeSafeInputFormatter final : public TextInputFormatter {
public:
    static const GraphemeSafeInputFormatter& instance();

    // A Myanmar vowel sign, medial, tone mark, stacker or asat.
    static bool isMyanmarCombiningMark(QChar unit);

    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

/*
 * Picks the behaviour by the alternative the variant holds; text returns early, so std::get then
 * finds an expression.
 */
#include "options/report_pattern.h"

namespace faultwick {

bool ReportPattern::matches(const QString& input) const {
    if (const auto* text = std::get_if<QString>(&pattern_)) {
        // Every input contains an empty text, so such a pattern matches everything.
        return input.contains(*text);
    }
    const auto& expression = std::get<QRegularExpression>(pattern_);
    // An invalid expression matches nothing.
    return expression.isValid() && expression.match(input).hasMatch();
}

QString ReportPattern::text() const {
    if (const auto* text = std::get_if<QString>(&pattern_)) {
        return *text;
    }
    return std::get<QRegularExpression>(pattern_).pattern();
}

} // namespace faultwick

#pragma once

#include <QRegularExpression>
#include <QString>

#include <utility>
#include <variant>

namespace faultwick {

// A pattern of the options' ignore lists: a plain text matches when the input contains it
// (case-sensitive); a regular expression matches when it finds a match anywhere in the input.
class ReportPattern {
public:
    ReportPattern(QString text) : pattern_(std::move(text)) {}
    ReportPattern(const char* text) : pattern_(QString::fromUtf8(text)) {}
    ReportPattern(QRegularExpression expression) : pattern_(std::move(expression)) {}

    bool matches(const QString& input) const;

    bool isRegularExpression() const {
        return std::holds_alternative<QRegularExpression>(pattern_);
    }
    // The text, or the expression's pattern.
    QString text() const;

private:
    std::variant<QString, QRegularExpression> pattern_;
};

} // namespace faultwick

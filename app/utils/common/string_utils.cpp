#include "utils/common/string_utils.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QRegularExpression& whiteSpaceRuns() {
    static const QRegularExpression regex(QStringLiteral(R"(\s+)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return regex;
}

// The first code point with the combining marks that follow it: what a reader
// sees as the first letter (a Myanmar consonant with its medials and vowel
// signs, an accented letter, a whole emoji surrogate pair).
QString firstCharacter(const QString& text) {
    qsizetype end = 0;
    const auto advance = [&] {
        end +=
            (end + 1 < text.size() && text[end].isHighSurrogate() && text[end + 1].isLowSurrogate())
                ? 2
                : 1;
    };
    advance();
    while (end < text.size() && text[end].isMark()) {
        advance();
    }
    return text.left(end);
}

QString colored(const char* code, const QString& text) {
    return QStringLiteral("\x1B[") + QLatin1String(code) + QStringLiteral("m") + text +
           QStringLiteral("\x1B[0m");
}

} // namespace

int StringUtils::wordCount(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return 0;
    }
    return int(trimmed.split(whiteSpaceRuns(), Qt::SkipEmptyParts).size());
}

QString StringExtensions::capitalize(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    return text.left(1).toUpper() + text.mid(1);
}

QString nameInitials(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("?");
    }
    const QStringList pieces = trimmed.split(whiteSpaceRuns());
    if (pieces.size() >= 2 && !pieces[0].isEmpty() && !pieces[1].isEmpty()) {
        return (firstCharacter(pieces[0]) + firstCharacter(pieces[1])).toUpper();
    }
    return firstCharacter(trimmed).toUpper();
}

bool isValidEmail(const QString& text) {
    // "-" placed last in the class: after a class escape it would be a range to PCRE2.
    // "\z", not "$": a final line break is not part of an address.
    static const QRegularExpression regex(QStringLiteral(R"(^[\w.\-]+@([\w\-]+\.)+[\w\-]{2,4}\z)"));
    return regex.match(text).hasMatch();
}

QString red(const QString& text) {
    return colored("31", text);
}

QString green(const QString& text) {
    return colored("32", text);
}

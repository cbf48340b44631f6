/*
 * Counts words, makes avatar initials, checks e-mail addresses and colours terminal text. Word
 * counting and initials both trim the text and split it at the same white-space pattern. The
 * e-mail check is a chain that stops at its first finding, and later steps rely on what earlier
 * ones have ruled out; isValidEmail only asks whether the chain found nothing.
 */
#include "utils/common/string_utils.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Compiled once and shared. The Unicode option lets \s match spaces outside ASCII too, such as the
// ideographic space U+3000.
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
    // Steps over one code point, two units for a complete surrogate pair and one otherwise, so the
    // cut never splits a pair.
    const auto advance = [&] {
        end +=
            (end + 1 < text.size() && text[end].isHighSurrogate() && text[end + 1].isLowSurrogate())
                ? 2
                : 1;
    };
    advance();
    // "e" followed by the combining accent U+0301 ends at 2, so the accent stays with its letter.
    while (end < text.size() && text[end].isMark()) {
        advance();
    }
    return text.left(end);
}

QString colored(const char* code, const QString& text) {
    return QStringLiteral("\x1B[") + QLatin1String(code) + QStringLiteral("m") + text +
           QStringLiteral("\x1B[0m");
}

bool isAsciiLetterOrDigit(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool hasMisplacedDot(QStringView part) {
    return part.startsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char('.')) ||
           part.contains(QLatin1String(".."));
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
    // Upper-casing can lengthen the text: a leading "ß" becomes "SS".
    return text.left(1).toUpper() + text.mid(1);
}

QString nameInitials(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("?");
    }
    const QStringList pieces = trimmed.split(whiteSpaceRuns());
    // Words after the second are ignored: "Ann Mary Lee" gives "AM".
    if (pieces.size() >= 2 && !pieces[0].isEmpty() && !pieces[1].isEmpty()) {
        return (firstCharacter(pieces[0]) + firstCharacter(pieces[1])).toUpper();
    }
    return firstCharacter(trimmed).toUpper();
}

std::optional<EmailProblem> emailProblem(const QString& text) {
    if (text.isEmpty()) {
        return EmailProblem::empty;
    }
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); })) {
        return EmailProblem::space;
    }
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0) {
        return EmailProblem::noAt;
    }
    if (text.indexOf(QLatin1Char('@'), at + 1) >= 0) {
        return EmailProblem::severalAt;
    }
    // Both parts, and the labels below, are views into `text` and copy nothing.
    const QStringView name = QStringView(text).left(at);
    const QStringView domain = QStringView(text).mid(at + 1);
    if (name.isEmpty()) {
        return EmailProblem::noName;
    }
    if (domain.isEmpty()) {
        return EmailProblem::noDomain;
    }
    // The domain is not empty here, so there is at least one label and labels.last() below is
    // valid. "a..b" yields an empty middle label, which the dot check reports.
    const QList<QStringView> labels = domain.split(QLatin1Char('.'));
    // Lengths count UTF-16 units. They are tested before the characters, so an overlong name with
    // a bad character is reported as too long.
    if (name.size() > 64 || text.size() > 254 ||
        std::any_of(labels.cbegin(), labels.cend(),
                    [](QStringView label) { return label.size() > 63; })) {
        return EmailProblem::tooLong;
    }
    const auto nameCharacter = [](QChar c) {
        return isAsciiLetterOrDigit(c) || QStringView(u"._%+-").contains(c);
    };
    const auto domainCharacter = [](QChar c) {
        return isAsciiLetterOrDigit(c) || c == QLatin1Char('.') || c == QLatin1Char('-');
    };
    // Only ASCII letters pass, so an accented letter in either part is a bad character.
    if (!std::all_of(name.cbegin(), name.cend(), nameCharacter) ||
        !std::all_of(domain.cbegin(), domain.cend(), domainCharacter)) {
        return EmailProblem::badCharacter;
    }
    if (hasMisplacedDot(name) || hasMisplacedDot(domain)) {
        return EmailProblem::misplacedDot;
    }
    // Runs after the dot check, so no label is empty any more.
    if (std::any_of(labels.cbegin(), labels.cend(), [](QStringView label) {
            return label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-'));
        })) {
        return EmailProblem::misplacedHyphen;
    }
    const QStringView ending = labels.last();
    const bool allDigits = std::all_of(ending.cbegin(), ending.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (labels.size() < 2 || ending.size() < 2 || allDigits) {
        return EmailProblem::noEnding;
    }
    return std::nullopt;
}

// Nothing is trimmed first, so a valid address with a space after it is refused.
bool isValidEmail(const QString& text) {
    return !emailProblem(text).has_value();
}

QString red(const QString& text) {
    return colored("31", text);
}

QString green(const QString& text) {
    return colored("32", text);
}

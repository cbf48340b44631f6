#pragma once

#include <QString>

#include <optional>

class StringUtils {
public:
    // Pieces between runs of white space; 0 for an empty or blank text.
    static int wordCount(const QString& text);
};

class StringExtensions {
public:
    // The first UTF-16 code unit in upper case, the rest unchanged.
    static QString capitalize(const QString& text);
};

// Avatar initials: the first characters of the first two words, upper-cased
// ("Ann Lee" -> "AL"), the first character of a single word, "?" for no name.
// A character is a letter with its combining marks (a Myanmar consonant with
// its medials and vowel signs) or a whole surrogate pair, never half of one.
QString nameInitials(const QString& name);

// Why a text is not an e-mail address (the first that applies, in this order).
enum class EmailProblem {
    empty,
    space, // any white space, a final line break too
    noAt,
    severalAt,
    noName,       // nothing before the "@"
    noDomain,     // nothing after the "@"
    tooLong,      // over 64 before the "@", 63 in a label or 254 in all
    badCharacter, // before the "@": a-z, A-Z, 0-9 and . _ % + -; after it: a-z, A-Z, 0-9, . and -
    misplacedDot, // a part that starts or ends with "." or holds ".."
    misplacedHyphen, // a domain label that starts or ends with "-"
    noEnding,        // a domain without a dot, or whose last label is shorter than 2 or all digits
};

// The reason `text` is not an e-mail address, none when it is one: a name, one "@" and a
// domain of dotted labels whose last label is not all digits, of any length from 2 on
// ("x@shop.online").
std::optional<EmailProblem> emailProblem(const QString& text);
bool isValidEmail(const QString& text);

// The text in red or green for a terminal (ESC "[31m" / ESC "[32m" ... ESC "[0m").
QString red(const QString& text);
QString green(const QString& text);

#pragma once

#include <QString>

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

// E-mail syntax as the forms accept it: word characters, "." and "-" before the
// "@", dotted labels after it and a last label of 2 to 4 characters.
bool isValidEmail(const QString& text);

// The text in red or green for a terminal (ESC "[31m" / ESC "[32m" ... ESC "[0m").
QString red(const QString& text);
QString green(const QString& text);

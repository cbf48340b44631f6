#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Mention tokens in stored text: "@[Name](userId)" for a member and
// "#[Keyword](keywordId)" for an AI keyword. A name is one or more characters
// other than "]", an id one or more characters other than ")"; nothing is escaped.
// Bodies shortened to a length limit may end inside a token ("cut" tokens).

enum class MentionKind { user, keyword };

// One piece of a parsed text. A mention has an id (possibly empty for a token
// cut before its id); a plain segment has none.
struct MentionSegment {
    QString text; // plain text, or the mention's name (never the sigil)
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<MentionKind> kind;

    bool isMention() const { return id.has_value(); }
    bool operator==(const MentionSegment&) const = default;
};

// The grammar of a whole token, for code that needs it as a regular expression.
// MentionTokenScanner recognises exactly what it matches.
inline constexpr const char* kMentionTokenPattern = R"(([@#])\[([^\]]+)\]\(([^)]+)\))";

// Offsets of one whole token in a text (UTF-16 code units, end exclusive).
struct MentionTokenMatch {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype idStart = 0;
    qsizetype idEnd = 0;

    QChar sigil(QStringView text) const { return text[start]; }
    QStringView name(QStringView text) const { return text.mid(nameStart, nameEnd - nameStart); }
    QStringView id(QStringView text) const { return text.mid(idStart, idEnd - idStart); }
};

// Finds whole tokens left to right without overlap, like a global search with
// kMentionTokenPattern, in linear time. Construct once per text and call next().
class MentionTokenScanner {
public:
    explicit MentionTokenScanner(QStringView text) : text_(text) {}
    // The leftmost token starting at or after `from`.
    std::optional<MentionTokenMatch> next(qsizetype from);

private:
    qsizetype closingBracketFrom(qsizetype from);
    qsizetype closingParenFrom(qsizetype from);

    QStringView text_;
    // Cached first "]" / ")" at or after the last position asked; -1 when none is left.
    qsizetype bracketAsked_ = -1;
    qsizetype bracket_ = -1;
    qsizetype parenAsked_ = -1;
    qsizetype paren_ = -1;
};

// Splits a text into plain and mention segments, in text order.
QList<MentionSegment> parseMentions(const QString& text);
// Readable text (copying, previews, translation, search): each token becomes its
// sigil and name ("@Alpha", "#Budget").
QString stripMentionTokens(const QString& text);
// Display text (Markdown export): a member token becomes its name alone, a
// keyword token "#" and its name.
QString displayMentionText(const QString& text);

/*
 * Turns mentions between three shapes: plain "@Name" text, bracketed tokens, and rich-text embeds.
 * The public functions are static and keep no state apart from two compiled patterns. Both
 * encodeRichOps overloads make embeds into tokens first and then share encodeComposerTokens, which
 * decides whether there is content and whether it leaves as JSON or plain text.
 * collectKnownMentions reads tokens back out of text, giving lists of the kind substituteTokens
 * takes.
 */
#include "features/conversation/presentation/widgets/composer/composer_content.h"

#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/delta/rich_text_document.h"
#include "utils/common/json_text.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString composerToken(QChar sigil, const QString& name, const QString& id) {
    QString token;
    token.reserve(name.size() + id.size() + 5);
    token += sigil;
    token += QLatin1Char('[');
    token += name;
    token += QLatin1String("](");
    token += id;
    token += QLatin1Char(')');
    return token;
}

// Expects the longest name first. A finished token has "[" right after its sigil, so a later,
// shorter name does not match at its start: once "@Ann Lee" is "@[Ann Lee](2)", "@Ann" is no
// longer found there.
QString replaceKnownMentions(QString text, const QList<ComposerContent::KnownMention>& longestFirst,
                             QChar sigil) {
    for (const ComposerContent::KnownMention& mention : longestFirst) {
        // An empty name would leave the bare sigil as the search text and turn each "@" into a
        // token.
        if (mention.name.isEmpty()) {
            continue;
        }
        text.replace(sigil + mention.name, composerToken(sigil, mention.name, mention.id));
    }
    return text;
}

void collectTokens(const QRegularExpression& pattern, const QString& text,
                   QList<ComposerContent::KnownMention>& into) {
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // The token holds the name before the id, while KnownMention starts with the id, hence
        // group 2 before group 1.
        ComposerContent::KnownMention found{match.captured(2), match.captured(1)};
        if (!found.id.isEmpty() && !found.name.isEmpty() && !into.contains(found)) {
            into.append(std::move(found));
        }
    }
}

bool isComposerWhiteSpace(QChar c) {
    // QChar::isSpace does not count U+FEFF, the zero-width no-break space, so it is tested
    // separately.
    return c.isSpace() || c == QChar(0xFEFF);
}

// The operations with their mention embeds already made tokens.
QString encodeComposerTokens(const QJsonArray& tokens, bool plainTextOnly) {
    bool blank = true;
    QString joined;
    for (const QJsonValue& element : tokens) {
        const QJsonValue insert = element.toObject().value(QLatin1String("insert"));
        if (!insert.isString()) {
            // An embed other than a mention (mentions are text by now) is content too.
            blank = blank && insert.isUndefined();
            continue;
        }
        const QString piece = insert.toString();
        blank = blank && std::all_of(piece.cbegin(), piece.cend(), isComposerWhiteSpace);
        if (plainTextOnly) {
            joined += piece;
        }
    }
    if (blank) {
        return {};
    }
    if (!plainTextOnly) {
        return compactJsonText(tokens);
    }
    // Trims the end alone; leading white space stays. An embed can make the content non-blank
    // while the joined text is empty or all white space, so the loop must stop at 0.
    qsizetype end = joined.size();
    while (end > 0 && isComposerWhiteSpace(joined.at(end - 1))) {
        --end;
    }
    joined.truncate(end);
    return joined;
}

} // namespace

QString ComposerContent::memberToken(const QString& name, const QString& id) {
    return composerToken(QLatin1Char('@'), name, id);
}

QString ComposerContent::keywordToken(const QString& name, const QString& id) {
    return composerToken(QLatin1Char('#'), name, id);
}

QString ComposerContent::substituteTokens(const QList<KnownMention>& known, const QString& text,
                                          QChar sigil) {
    if (known.isEmpty() || text.isEmpty()) {
        return text;
    }
    // A longer name goes first so that a shorter one that begins it cannot cut it.
    QList<KnownMention> longestFirst = known;
    // The sort is stable, so of two mentions with the same name the one earlier in `known` is
    // used.
    std::stable_sort(
        longestFirst.begin(), longestFirst.end(),
        [](const KnownMention& a, const KnownMention& b) { return a.name.size() > b.name.size(); });
    // The bracket is a cheap test before decoding. Ordinary text may begin with one too, so text
    // that does not decode falls through to the plain replacement below.
    if (text.startsWith(QLatin1Char('['))) {
        if (std::optional<QJsonArray> ops = QuillDeltaParser::tryDecodeDelta(text)) {
            QJsonArray replaced;
            for (const QJsonValue& element : std::as_const(*ops)) {
                // Works on a copy of the whole operation, so keys other than "insert" survive, and
                // embeds pass through as they are.
                QJsonObject op = element.toObject();
                const QJsonValue insert = op.value(QLatin1String("insert"));
                if (insert.isString()) {
                    op.insert(QLatin1String("insert"),
                              replaceKnownMentions(insert.toString(), longestFirst, sigil));
                }
                replaced.append(op);
            }
            return compactJsonText(replaced);
        }
    }
    return replaceKnownMentions(text, longestFirst, sigil);
}

void ComposerContent::collectKnownMentions(const QString& text, QList<KnownMention>& users,
                                           QList<KnownMention>& keywords) {
    static const QRegularExpression memberPattern(QStringLiteral(R"(@\[([^\]]+)\]\(([^)]+)\))"));
    static const QRegularExpression keywordPattern(QStringLiteral(R"(#\[([^\]]+)\]\(([^)]+)\))"));
    collectTokens(memberPattern, text, users);
    collectTokens(keywordPattern, text, keywords);
}

QString ComposerContent::encodeRichOps(const QList<DeltaOperation>& ops, bool plainTextOnly) {
    QJsonArray json;
    for (const DeltaOperation& op : mentionEmbedsToTokens(ops)) {
        json.append(op.toJson());
    }
    return encodeComposerTokens(json, plainTextOnly);
}

QString ComposerContent::encodeRichOps(const QJsonArray& ops, bool plainTextOnly) {
    return encodeComposerTokens(mentionEmbedsToTokens(ops), plainTextOnly);
}

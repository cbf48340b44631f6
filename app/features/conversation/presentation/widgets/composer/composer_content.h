#pragma once

#include <QChar>
#include <QJsonArray>
#include <QList>
#include <QString>

// How the composer writes its content for sending: mentions as "@[Name](id)" and
// keywords as "#[Name](id)" tokens, rich text as its JSON operations.
class ComposerContent {
public:
    struct KnownMention {
        QString id;
        QString name;
        bool operator==(const KnownMention&) const = default;
    };

    static QString memberToken(const QString& name, const QString& id);
    static QString keywordToken(const QString& name, const QString& id);

    // Writes each "<sigil>Name" of `known` in `text` as its token, longest name first.
    static QString substituteTokens(const QList<KnownMention>& known, const QString& text,
                                    QChar sigil);
    // Adds the member and keyword tokens found in `text` to the lists (once per id).
    static void collectKnownMentions(const QString& text, QList<KnownMention>& users,
                                     QList<KnownMention>& keywords);
    // Mention embeds become tokens; the result is the operations' JSON or, with
    // `plainTextOnly`, their joined text.
    static QString encodeRichOps(const QJsonArray& ops, bool plainTextOnly);
};

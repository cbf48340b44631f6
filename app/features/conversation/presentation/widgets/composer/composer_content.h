#pragma once

#include <QChar>
#include <QJsonArray>
#include <QList>
#include <QString>

class DeltaOperation;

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

    // Writes each "<sigil>Name" of `known` in `text` as its token, longest name first,
    // wherever it stands (also at the start of a longer word). In a rich text only the
    // string inserts change; any other text is taken whole.
    static QString substituteTokens(const QList<KnownMention>& known, const QString& text,
                                    QChar sigil);
    // Adds the member and keyword tokens found anywhere in `text` (also inside JSON) to
    // the lists, each (id, name) pair once, in the order found.
    static void collectKnownMentions(const QString& text, QList<KnownMention>& users,
                                     QList<KnownMention>& keywords);
    // Mention embeds become tokens; the result is the operations' compact JSON or, with
    // `plainTextOnly`, their string inserts joined without trailing white space. Empty
    // when the operations hold nothing but white space.
    static QString encodeRichOps(const QJsonArray& ops, bool plainTextOnly);
    // The same for an editor's operations, without building their JSON first.
    static QString encodeRichOps(const QList<DeltaOperation>& ops, bool plainTextOnly);
};

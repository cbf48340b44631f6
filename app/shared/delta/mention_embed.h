#pragma once

#include "shared/delta/rich_text_document.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// Mentions inside rich-text documents. Stored content carries the tokens
// "@[Name](id)" and "#[Keyword](id)" (utils/text/mention_parser.h); an open
// editor document carries each mention as one "custom" embed instead, so the
// caret steps over it and a deletion removes it whole.
//
// A custom embed is the insert {"custom": T}, where T is the compact JSON text
// of the one-entry object {inner type: inner data} and the inner data is itself
// a JSON text: two levels of JSON text inside the operation.

// The "custom" embed of the editor facility: an inner type and its data.
class CustomBlockEmbed {
public:
    CustomBlockEmbed(QString type, QString data) : type_(std::move(type)), data_(std::move(data)) {}

    static constexpr char kEmbedKey[] = "custom";

    const QString& type() const { return type_; }
    const QString& data() const { return data_; }

    // {"custom": "{\"<type>\":\"<data>\"}"}: the insert value of the operation.
    QJsonObject toEmbedObject() const;
    // {"insert": toEmbedObject()}, without attributes.
    QJsonObject toOperation() const;

    // The embed of an insert value; nothing unless it is {"custom": text} whose
    // text is JSON of an object with one entry whose value is a text.
    static std::optional<CustomBlockEmbed> fromEmbedObject(const QJsonObject& embed);

    bool operator==(const CustomBlockEmbed&) const = default;

private:
    QString type_;
    QString data_;
};

// What a mention embed's data says. Never absent: an unreadable payload gives
// an empty id and name and no profile. Keyword payloads never have a profile.
struct MentionPayload {
    QString id;
    QString name;
    std::optional<QString> profile;

    bool operator==(const MentionPayload&) const = default;
};

// A member mention: inner type "mention", data {"id","name","profile"}.
class MentionEmbed : public CustomBlockEmbed {
public:
    static constexpr char kType[] = "mention";

    // `profile`: the member's picture path; nothing is written as null.
    static MentionEmbed fromMention(const QString& id, const QString& name,
                                    const std::optional<QString>& profile);
    // Reads a mention or keyword data text; never fails.
    static MentionPayload parsePayload(const QString& data);

private:
    explicit MentionEmbed(QString data)
        : CustomBlockEmbed(QString::fromLatin1(kType), std::move(data)) {}
};

// An AI keyword mention: inner type "keywordMention", data {"id","name"}.
class KeywordMentionEmbed : public CustomBlockEmbed {
public:
    static constexpr char kType[] = "keywordMention";

    static KeywordMentionEmbed fromKeyword(const QString& id, const QString& name);

private:
    explicit KeywordMentionEmbed(QString data)
        : CustomBlockEmbed(QString::fromLatin1(kType), std::move(data)) {}
};

// A member id to that member's picture path, or nothing.
using MentionProfileResolver = std::function<std::optional<QString>(const QString& memberId)>;

// Before storing or sending: each mention or keyword embed becomes its token
// (as a plain text insert, its formatting dropped). Every other operation is
// copied unchanged, also embeds whose "mention" value is not a text; a payload
// that cannot be read gives the empty token "@[]()", which is no token again.
QJsonArray mentionEmbedsToTokens(const QJsonArray& ops);
// The same over the operations of a document (RichTextDocument::operations()).
QList<DeltaOperation> mentionEmbedsToTokens(const QList<DeltaOperation>& ops);

// On loading into an editor or renderer: each token inside a text insert
// becomes an embed (without attributes); the text around it keeps the insert's
// attributes. Empty pieces are never emitted. The resolver, when given, fills a
// member mention's profile. The result is not normalised into a document.
QJsonArray mentionTokensToEmbeds(const QJsonArray& ops,
                                 const MentionProfileResolver& resolveProfile = {});
// The same over a document's operations (the editors' form, without a JSON object
// per operation); the result is a plain list, not merged.
QList<DeltaOperation> mentionTokensToEmbeds(const QList<DeltaOperation>& ops,
                                            const MentionProfileResolver& resolveProfile = {});

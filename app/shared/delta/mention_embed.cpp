#include "shared/delta/mention_embed.h"

#include "utils/common/json_text.h"
#include "utils/text/mention_parser.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

const QString kInsertKey = QStringLiteral("insert");
const QString kAttributesKey = QStringLiteral("attributes");
const QString kIdKey = QStringLiteral("id");
const QString kNameKey = QStringLiteral("name");
const QString kProfileKey = QStringLiteral("profile");

// The object in a JSON text, or nothing when the text is not JSON of an object.
std::optional<QJsonObject> mentionDecodeObject(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// Missing counts as null: both read as "no value".
bool isTextOrNull(const QJsonValue& value) {
    return value.isString() || value.isNull() || value.isUndefined();
}

QJsonObject textInsert(const QString& text, const std::optional<QJsonValue>& attributes) {
    QJsonObject op{{kInsertKey, text}};
    if (attributes) {
        op.insert(kAttributesKey, *attributes);
    }
    return op;
}

// The token op of a custom-embed object, or nothing when it is no readable mention.
std::optional<QJsonObject> tokenFor(const QJsonObject& custom) {
    const auto tokenOf = [](const QJsonValue& payload,
                            QLatin1Char sigil) -> std::optional<QJsonObject> {
        if (!isTextOrNull(payload)) {
            return std::nullopt;
        }
        const MentionPayload read = MentionEmbed::parsePayload(payload.toString());
        return QJsonObject{{kInsertKey, QString(sigil) + u'[' + read.name + QStringLiteral("](") +
                                            read.id + u')'}};
    };
    // A member mention wins over a keyword when an embed names both.
    if (const auto mention = custom.constFind(QLatin1String(MentionEmbed::kType));
        mention != custom.constEnd()) {
        return tokenOf(*mention, QLatin1Char('@'));
    }
    if (const auto keyword = custom.constFind(QLatin1String(KeywordMentionEmbed::kType));
        keyword != custom.constEnd()) {
        return tokenOf(*keyword, QLatin1Char('#'));
    }
    return std::nullopt;
}

} // namespace

QJsonObject CustomBlockEmbed::toEmbedObject() const {
    return QJsonObject{{QLatin1String(kEmbedKey), compactJsonText(QJsonObject{{type_, data_}})}};
}

QJsonObject CustomBlockEmbed::toOperation() const {
    return QJsonObject{{kInsertKey, toEmbedObject()}};
}

std::optional<CustomBlockEmbed> CustomBlockEmbed::fromEmbedObject(const QJsonObject& embed) {
    const QJsonValue custom = embed.value(QLatin1String(kEmbedKey));
    if (!custom.isString()) {
        return std::nullopt;
    }
    const std::optional<QJsonObject> inner = mentionDecodeObject(custom.toString());
    if (!inner || inner->size() != 1 || !inner->begin().value().isString()) {
        return std::nullopt;
    }
    return CustomBlockEmbed(inner->begin().key(), inner->begin().value().toString());
}

MentionEmbed MentionEmbed::fromMention(const QString& id, const QString& name,
                                       const std::optional<QString>& profile) {
    // QJsonObject keeps its keys sorted, which is the payload's order: id, name, profile.
    const QJsonObject data{{kIdKey, id},
                           {kNameKey, name},
                           {kProfileKey, profile ? QJsonValue(*profile) : QJsonValue()}};
    return MentionEmbed(compactJsonText(data));
}

MentionPayload MentionEmbed::parsePayload(const QString& data) {
    const std::optional<QJsonObject> object = mentionDecodeObject(data);
    if (!object) {
        return {};
    }
    const QJsonValue id = object->value(kIdKey);
    const QJsonValue name = object->value(kNameKey);
    const QJsonValue profile = object->value(kProfileKey);
    if (!isTextOrNull(id) || !isTextOrNull(name) || !isTextOrNull(profile)) {
        return {};
    }
    MentionPayload payload{id.toString(), name.toString(), std::nullopt};
    if (profile.isString()) {
        payload.profile = profile.toString();
    }
    return payload;
}

KeywordMentionEmbed KeywordMentionEmbed::fromKeyword(const QString& id, const QString& name) {
    return KeywordMentionEmbed(compactJsonText(QJsonObject{{kIdKey, id}, {kNameKey, name}}));
}

QJsonArray mentionEmbedsToTokens(const QJsonArray& ops) {
    QJsonArray result;
    for (const QJsonValue& element : ops) {
        const QJsonValue insert = element.toObject().value(kInsertKey);
        const QJsonValue custom =
            insert.toObject().value(QLatin1String(CustomBlockEmbed::kEmbedKey));
        std::optional<QJsonObject> token;
        if (element.isObject() && insert.isObject() && custom.isString()) {
            if (const std::optional<QJsonObject> inner = mentionDecodeObject(custom.toString())) {
                token = tokenFor(*inner);
            }
        }
        result.append(token ? QJsonValue(*token) : element);
    }
    return result;
}

QJsonArray mentionTokensToEmbeds(const QJsonArray& ops,
                                 const MentionProfileResolver& resolveProfile) {
    QJsonArray result;
    for (const QJsonValue& element : ops) {
        const QJsonObject op = element.toObject();
        const QJsonValue insert = op.value(kInsertKey);
        if (!element.isObject() || !insert.isString()) {
            result.append(element);
            continue;
        }
        const QString text = insert.toString();
        MentionTokenScanner scanner(text);
        std::optional<MentionTokenMatch> match = scanner.next(0);
        if (!match) {
            result.append(element);
            continue;
        }
        std::optional<QJsonValue> attributes;
        if (const auto found = op.constFind(kAttributesKey); found != op.constEnd()) {
            attributes = *found;
        }
        qsizetype cursor = 0;
        for (; match; match = scanner.next(cursor)) {
            if (match->start > cursor) {
                result.append(textInsert(text.mid(cursor, match->start - cursor), attributes));
            }
            const QString id = match->id(text).toString();
            const QString name = match->name(text).toString();
            if (match->sigil(text) == u'#') {
                result.append(KeywordMentionEmbed::fromKeyword(id, name).toOperation());
            } else {
                const std::optional<QString> profile =
                    resolveProfile ? resolveProfile(id) : std::nullopt;
                result.append(MentionEmbed::fromMention(id, name, profile).toOperation());
            }
            cursor = match->end;
        }
        if (cursor < text.size()) {
            result.append(textInsert(text.mid(cursor), attributes));
        }
    }
    return result;
}

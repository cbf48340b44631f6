/*
 * Converts a keyword between JSON and its model, keeping the source object beside the parsed
 * fields for the cache to store.
 */
#include "features/ai_mention/data/models/mentionable_keyword_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

MentionableKeywordModel MentionableKeywordModel::fromJson(const QJsonObject& json) {
    MentionableKeywordModel model;
    model.id = json_fields::textOf(json.value(QLatin1String("id")));
    model.name = json_fields::textOf(json.value(QLatin1String("name")));
    model.token = json_fields::textOf(json.value(QLatin1String("token")));
    const QJsonValue words = json.value(QLatin1String("relative_words"));
    // A value that is not a list is ignored and leaves no words, whereas ai_mention_model throws
    // on it.
    if (words.isArray()) {
        for (const QJsonValue& word : words.toArray()) {
            model.relativeWords.append(json_fields::textOf(word));
        }
    }
    if (const std::optional<QString> updatedAt =
            json_fields::strictText(json, QStringLiteral("updated_at"))) {
        model.updatedAt = json_fields::parseIsoDateTime(*updatedAt);
    }
    // A missing flag counts as not removed, so such a keyword is kept and stored.
    model.isRemoved = json_fields::strictBool(json, QStringLiteral("is_removed")).value_or(false);
    model.raw = json;
    return model;
}

// Built from the fields alone: `raw` is not consulted, so server fields unknown to the model are
// left out, and "updated_at" is omitted when there is no time.
QJsonObject MentionableKeywordModel::toJson() const {
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("token"), token},
        {QStringLiteral("relative_words"), QJsonArray::fromStringList(relativeWords)},
    };
    if (updatedAt) {
        json.insert(QStringLiteral("updated_at"), updatedAt->toString(Qt::ISODateWithMs));
    }
    json.insert(QStringLiteral("is_removed"), isRemoved);
    return json;
}

/*
 * Builds one AiMention from an administration JSON object, turning the id, the name and each
 * related word into text.
 */
#include "features/ai_mention/data/models/ai_mention_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

namespace ai_mention_model {

AiMention fromJson(const QJsonObject& json) {
    AiMention keyword;
    keyword.id = json_fields::textOf(json.value(QLatin1String("id")));
    keyword.name = json_fields::textOf(json.value(QLatin1String("name")));
    const QJsonValue words = json.value(QLatin1String("relative_words"));
    if (words.isArray()) {
        for (const QJsonValue& word : words.toArray()) {
            keyword.relativeWords.append(json_fields::textOf(word));
        }
    } else if (!json_fields::isMissing(words)) {
        // Missing words leave an empty list, but a value of another kind, such as a single string,
        // rejects the row.
        throw JsonShapeError("relative_words is not a list");
    }
    return keyword;
}

} // namespace ai_mention_model

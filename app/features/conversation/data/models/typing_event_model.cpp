/*
 * Reads a typing event without failing on missing fields.
 */
#include "features/conversation/data/models/typing_event_model.h"

#include "core/types/json_fields.h"

TypingEventModel TypingEventModel::fromJson(const QJsonObject& json) {
    TypingEventModel model;
    // No readable id gives an empty userId, which the receiver has to handle.
    model.userId = json_fields::looseText(json, QStringLiteral("user_id")).value_or(QString());
    model.typing = json.value(QLatin1String("typing")).toBool(false);
    return model;
}

#include "features/ai_api/domain/entities/ai_avatar.h"

#include "core/types/json_fields.h"

AiAvatar AiAvatar::fromJson(const QJsonObject& json) {
    return {json_fields::requiredText(json, QStringLiteral("id")),
            json_fields::strictText(json, QStringLiteral("name"), {}),
            json_fields::strictText(json, QStringLiteral("url"), {}),
            json_fields::textTime(json, QStringLiteral("created_at"))};
}

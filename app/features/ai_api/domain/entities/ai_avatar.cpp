#include "features/ai_api/domain/entities/ai_avatar.h"

#include "features/ai_api/domain/entities/ai_json_readers.h"

AiAvatar AiAvatar::fromJson(const QJsonObject& json) {
    using namespace ai_json;
    return {requiredText(json, QStringLiteral("id")), textOr(json, QStringLiteral("name")),
            textOr(json, QStringLiteral("url")),
            optionalInstant(json, QStringLiteral("created_at"))};
}

#include "features/ai_api/domain/entities/ai_behavior_option.h"

#include "core/types/json_fields.h"

AiBehaviorOption AiBehaviorOption::fromJson(const QJsonObject& json) {
    return {json_fields::strictText(json, QStringLiteral("id"), QString()),
            json_fields::strictText(json, QStringLiteral("name"), QString())};
}

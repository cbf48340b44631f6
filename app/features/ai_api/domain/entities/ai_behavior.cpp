#include "features/ai_api/domain/entities/ai_behavior.h"

#include "core/types/json_fields.h"

AiBehaviorProviderDetail AiBehaviorProviderDetail::fromJson(const QJsonObject& json) {
    AiBehaviorProviderDetail detail;
    detail.provider = json_fields::strictText(json, QStringLiteral("provider"), {});
    detail.model = json_fields::strictText(json, QStringLiteral("model"), {});
    detail.quota = json_fields::strictInt(json, QStringLiteral("quota"));
    detail.canAttach = json_fields::strictBool(json, QStringLiteral("can_attach")).value_or(false);
    detail.enabled = json_fields::strictBool(json, QStringLiteral("enabled")).value_or(true);
    return detail;
}

AiBehavior AiBehavior::fromJson(const QJsonObject& json) {
    AiBehavior behavior;
    behavior.id = json_fields::requiredText(json, QStringLiteral("id"));
    behavior.name = json_fields::strictText(json, QStringLiteral("name"), {});
    behavior.description = json_fields::strictText(json, QStringLiteral("description"));
    behavior.instruction = json_fields::strictText(json, QStringLiteral("instruction"), {});
    behavior.createdAt = json_fields::textTime(json, QStringLiteral("created_at"));
    // Lenient on purpose: a tone list of mixed values keeps its texts; anything else is none.
    const QJsonValue tone = json.value(QStringLiteral("tone"));
    if (tone.isArray()) {
        QStringList texts;
        for (const QJsonValue& element : tone.toArray()) {
            if (element.isString()) {
                texts.append(element.toString());
            }
        }
        behavior.tone = texts;
    }
    behavior.workingStyle = json_fields::strictText(json, QStringLiteral("working_style"));
    const QJsonValue providers = json.value(QStringLiteral("providers"));
    if (providers.isArray()) {
        QList<AiBehaviorProviderDetail> details;
        for (const QJsonObject& element : json_fields::objectElements(providers.toArray())) {
            details.append(AiBehaviorProviderDetail::fromJson(element));
        }
        behavior.providers = details;
    }
    return behavior;
}

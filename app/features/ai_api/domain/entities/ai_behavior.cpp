#include "features/ai_api/domain/entities/ai_behavior.h"

#include "features/ai_api/domain/entities/ai_json_readers.h"

using namespace ai_json;

AiBehaviorProviderDetail AiBehaviorProviderDetail::fromJson(const QJsonObject& json) {
    AiBehaviorProviderDetail detail;
    detail.provider = textOr(json, QStringLiteral("provider"));
    detail.model = textOr(json, QStringLiteral("model"));
    detail.quota = optionalInt(json, QStringLiteral("quota"));
    detail.canAttach = boolOr(json, QStringLiteral("can_attach"), false);
    detail.enabled = boolOr(json, QStringLiteral("enabled"), true);
    return detail;
}

AiBehavior AiBehavior::fromJson(const QJsonObject& json) {
    AiBehavior behavior;
    behavior.id = requiredText(json, QStringLiteral("id"));
    behavior.name = textOr(json, QStringLiteral("name"));
    behavior.description = optionalText(json, QStringLiteral("description"));
    behavior.instruction = textOr(json, QStringLiteral("instruction"));
    behavior.createdAt = optionalInstant(json, QStringLiteral("created_at"));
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
    behavior.workingStyle = optionalText(json, QStringLiteral("working_style"));
    const QJsonValue providers = json.value(QStringLiteral("providers"));
    if (providers.isArray()) {
        QList<AiBehaviorProviderDetail> details;
        for (const QJsonObject& element : objectElements(providers.toArray())) {
            details.append(AiBehaviorProviderDetail::fromJson(element));
        }
        behavior.providers = details;
    }
    return behavior;
}

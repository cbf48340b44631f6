#include "features/ai_api/domain/entities/ai_behavior_provider_payload.h"

#include <QJsonValue>

QJsonObject AiBehaviorProviderPayload::toJson() const {
    return {{QStringLiteral("provider"), provider},
            {QStringLiteral("model"), model},
            {QStringLiteral("quota"), quota ? QJsonValue(*quota) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("enabled"), enabled}};
}

#include "features/ai_api/domain/entities/quota_option.h"

#include "core/types/json_fields.h"

QuotaOption QuotaOption::fromJson(const QJsonObject& json) {
    return {json_fields::strictText(json, QStringLiteral("key"), {}),
            json_fields::strictInt(json, QStringLiteral("value"))};
}

namespace QuotaOptionListLookup {

std::optional<qint64> quotaFor(const QList<QuotaOption>& options,
                               const std::optional<QString>& key) {
    if (!key) {
        return std::nullopt;
    }
    for (const QuotaOption& option : options) {
        if (option.key == *key) {
            return option.value;
        }
    }
    return std::nullopt;
}

} // namespace QuotaOptionListLookup

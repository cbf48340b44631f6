#include "features/ai_api/domain/entities/quota_option.h"

#include "features/ai_api/domain/entities/ai_json_readers.h"

QuotaOption QuotaOption::fromJson(const QJsonObject& json) {
    return {ai_json::textOr(json, QStringLiteral("key")),
            ai_json::optionalInt(json, QStringLiteral("value"))};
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

#include "utils/format/date_or_epoch.h"

#include "core/types/json_fields.h"

QDateTime dateOrEpoch(const std::optional<QString>& text) {
    if (text) {
        if (const std::optional<QDateTime> parsed = json_fields::parseIsoDateTime(*text)) {
            return *parsed;
        }
    }
    return QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
}

/*
 * Turns one breadcrumb into its JSON object. Timestamp, level and type are written
 * unconditionally, with the time converted to UTC text, while category, message and data go
 * through the shared helper for optional fields.
 */
#include "model/report_breadcrumb.h"

#include "model/iso_time.h"
#include "model/json_fields.h"

namespace faultwick {

QJsonObject ReportBreadcrumb::toJson() const {
    QJsonObject json{{QStringLiteral("timestamp"), toIsoUtc(timestamp)},
                     {QStringLiteral("level"), reportLevelWireName(level)},
                     {QStringLiteral("type"), type}};
    json::insertIfPresent(json, QStringLiteral("category"), category);
    json::insertIfPresent(json, QStringLiteral("message"), message);
    json::insertIfPresent(json, QStringLiteral("data"), data);
    return json;
}

} // namespace faultwick

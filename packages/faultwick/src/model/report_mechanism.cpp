/*
 * Turns a mechanism into JSON. Both flags are written even when they hold their defaults;
 * description and data go through the helper for optional fields.
 */
#include "model/report_mechanism.h"

#include "model/json_fields.h"

namespace faultwick {

QJsonObject ReportMechanism::toJson() const {
    QJsonObject json{{QStringLiteral("type"), type},
                     {QStringLiteral("handled"), handled},
                     {QStringLiteral("synthetic"), synthetic}};
    json::insertIfPresent(json, QStringLiteral("description"), description);
    json::insertIfPresent(json, QStringLiteral("data"), data);
    return json;
}

} // namespace faultwick

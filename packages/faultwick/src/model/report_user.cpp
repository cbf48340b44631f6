/*
 * Turns the user's details into JSON. Every field goes through the optional-field helper, so no
 * key is written unconditionally and ipAddress becomes "ip_address" on the wire.
 */
#include "model/report_user.h"

#include "model/json_fields.h"

namespace faultwick {

QJsonObject ReportUser::toJson() const {
    QJsonObject json;
    json::insertIfPresent(json, QStringLiteral("id"), id);
    json::insertIfPresent(json, QStringLiteral("username"), username);
    json::insertIfPresent(json, QStringLiteral("email"), email);
    json::insertIfPresent(json, QStringLiteral("ip_address"), ipAddress);
    json::insertIfPresent(json, QStringLiteral("data"), data);
    return json;
}

} // namespace faultwick

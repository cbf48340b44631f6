/*
 * Turns a message into a JSON object with its formatted text and, through the optional-field
 * helper, its template and parameters.
 */
#include "model/report_message.h"

#include "model/json_fields.h"

namespace faultwick {

QJsonObject ReportMessage::toJson() const {
    QJsonObject json{{QStringLiteral("formatted"), formatted}};
    json::insertIfPresent(json, QStringLiteral("template"), messageTemplate);
    json::insertIfPresent(json, QStringLiteral("params"), params);
    return json;
}

} // namespace faultwick

/*
 * Turns one exception into JSON, nesting the objects its stack trace and mechanism build
 * themselves. Type and mechanism are written unconditionally; the stacktrace key appears only when
 * a trace is set.
 */
#include "model/report_exception.h"

#include "model/json_fields.h"

namespace faultwick {

QJsonObject ReportException::toJson() const {
    QJsonObject json{{QStringLiteral("type"), type}};
    json::insertIfPresent(json, QStringLiteral("value"), value);
    json::insertIfPresent(json, QStringLiteral("module"), module);
    if (stacktrace) {
        json.insert(QStringLiteral("stacktrace"), stacktrace->toJson());
    }
    json.insert(QStringLiteral("mechanism"), mechanism.toJson());
    return json;
}

} // namespace faultwick

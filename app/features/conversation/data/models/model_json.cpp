/*
 * Reads single JSON fields with a fixed policy for bad input. The strict readers give nothing for
 * a missing value and end in malformed() for a wrong one, which throws with the key's name;
 * lenientDate() gives nothing in both cases.
 */
#include "features/conversation/data/models/model_json.h"

#include "features/company/domain/json_fields.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonValue>

#include <climits>
#include <cmath>

namespace model_json {

void malformed(const QString& key, const char* expected) {
    // Both texts go into one arg() call, so a "%2" inside the key is not replaced. Key "page"
    // gives: "page" is not a whole number.
    throw JsonShapeError(
        QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected)).toStdString());
}

std::optional<int> strictInt(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (json_fields::isMissing(value)) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > INT_MAX) {
        malformed(key, "a whole number");
    }
    return static_cast<int>(number);
}

std::optional<QDateTime> strictDate(const QJsonObject& json, const QString& key) {
    // A value that is not text already throws here, before any date parsing.
    const std::optional<QString> text = json_fields::strictText(json, key);
    if (!text) {
        return std::nullopt;
    }
    const QDateTime parsed = UtilDateTimeParser::parseIso8601(*text);
    if (!parsed.isValid()) {
        malformed(key, "an ISO-8601 date-time");
    }
    return parsed;
}

std::optional<QDateTime> lenientDate(const QJsonValue& value) {
    if (!value.isString() || value.toString().isEmpty()) {
        return std::nullopt;
    }
    const QDateTime parsed = UtilDateTimeParser::parseIso8601(value.toString());
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<QJsonArray> strictList(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (json_fields::isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isArray()) {
        malformed(key, "a list");
    }
    return value.toArray();
}

} // namespace model_json

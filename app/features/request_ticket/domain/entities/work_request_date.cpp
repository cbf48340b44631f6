/*
 * Reads a JSON date and gives nothing when it does not parse.
 */
#include "features/request_ticket/domain/entities/work_request_date.h"

#include "core/types/json_fields.h"

std::optional<QDateTime> parseWorkRequestDate(const QJsonValue& value) {
    if (!value.isString()) {
        return std::nullopt;
    }
    const QString text = value.toString();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::optional<QDateTime> parsed = json_fields::parseIsoDateTime(text);
    // The conversion keeps the same instant; only the zone it is expressed in changes, for example
    // from UTC.
    if (parsed && parsed->timeSpec() != Qt::LocalTime) {
        *parsed = parsed->toLocalTime();
    }
    return parsed;
}

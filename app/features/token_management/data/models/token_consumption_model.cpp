/*
 * Builds the points of a consumption series from JSON rows in a single pass. A row has to be an
 * object with a readable date to be kept; its token count goes through the same lenient integer
 * reading as the member rows.
 */
#include "features/token_management/data/models/token_consumption_model.h"

#include "features/token_management/data/models/member_token_usage_model.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonObject>

QList<TokenConsumptionPoint> TokenConsumptionModel::rowsToEntities(const QJsonValue& rows) {
    QList<TokenConsumptionPoint> points;
    if (!rows.isArray()) {
        return points;
    }
    for (const QJsonValue& row : rows.toArray()) {
        if (!row.isObject()) {
            continue;
        }
        const QJsonObject json = row.toObject();
        const QJsonValue date = json.value(QStringLiteral("date"));
        // Tested before toString(), which would turn a number or null into an empty string.
        if (!date.isString()) {
            continue;
        }
        const QDateTime parsed = UtilDateTimeParser::parseIso8601(date.toString());
        if (!parsed.isValid()) {
            continue;
        }
        // Unlike the date, the count cannot drop a row: with "tokens" absent the point stays in
        // the series with 0.
        points.append(
            {parsed, MemberTokenUsageModel::readInt(json.value(QStringLiteral("tokens")))});
    }
    return points;
}

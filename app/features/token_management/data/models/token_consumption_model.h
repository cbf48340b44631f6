#pragma once

#include "features/token_management/domain/entities/token_consumption_point.h"

#include <QJsonValue>
#include <QList>

// Reads the daily consumption rows in the server's order: elements that are not objects and
// rows without an ISO 8601 date are dropped; a value that is not a list gives no rows.
class TokenConsumptionModel {
public:
    static QList<TokenConsumptionPoint> rowsToEntities(const QJsonValue& rows);
};

#pragma once

#include <QDateTime>

// One day of a member's consumption.
struct TokenConsumptionPoint {
    QDateTime date;
    qint64 tokens = 0;

    bool operator==(const TokenConsumptionPoint&) const = default;
};

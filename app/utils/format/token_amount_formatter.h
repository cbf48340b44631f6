#pragma once

#include <QString>

// AI token amounts: "999", "1.5K", "2K", "1.2M", cut (never rounded) to one
// decimal.
class TokenAmountFormatter {
public:
    static QString compact(qint64 value);
};

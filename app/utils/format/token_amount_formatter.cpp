#include "utils/format/token_amount_formatter.h"

QString TokenAmountFormatter::compact(qint64 value) {
    if (value > -1000 && value < 1000) {
        return QString::number(value);
    }
    const bool millions = value >= 1'000'000 || value <= -1'000'000;
    // value * 10 / divisor without the overflow of value * 10.
    const qint64 tenths = value / (millions ? 100'000 : 100);
    const qint64 digit = (tenths < 0 ? -tenths : tenths) % 10;
    const QLatin1Char suffix(millions ? 'M' : 'K');
    const QString whole = QString::number(tenths / 10);
    if (digit == 0) {
        return whole + suffix;
    }
    return whole + QLatin1Char('.') + QString::number(digit) + suffix;
}

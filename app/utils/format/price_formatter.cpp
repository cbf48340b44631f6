#include "utils/format/price_formatter.h"

#include <cmath>

namespace {

// Every finite double below this holds whole cents exactly in an integer.
constexpr double kMaxExactCents = 9.0e15;

QString withThousandSeparators(const QString& digits) {
    if (digits.size() <= 3) {
        return digits;
    }
    const qsizetype lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    QString out = digits.left(lead);
    for (qsizetype i = lead; i < digits.size(); i += 3) {
        out += QLatin1Char(',') + digits.mid(i, 3);
    }
    return out;
}

QString wholeDigits(double magnitude) {
    return QString::number(std::trunc(magnitude), 'f', 0);
}

// A minus sign only in front of a figure that is not all zeros.
QString signed_(bool negative, const QString& figure) {
    const bool zero = figure.count(QLatin1Char('0')) + figure.count(QLatin1Char(',')) +
                          figure.count(QLatin1Char('.')) ==
                      figure.size();
    return negative && !zero ? QLatin1Char('-') + figure : figure;
}

QString groupedDecimal(double amount) {
    if (!std::isfinite(amount)) {
        return QStringLiteral("0");
    }
    const double magnitude = std::fabs(amount);
    const double cents = std::round(magnitude * 100.0);
    if (cents >= kMaxExactCents) {
        return signed_(amount < 0, withThousandSeparators(wholeDigits(magnitude)));
    }
    const auto whole = static_cast<qint64>(cents) / 100;
    const auto rest = static_cast<qint64>(cents) % 100;
    QString figure = withThousandSeparators(QString::number(whole));
    if (rest != 0) {
        figure += QLatin1Char('.') + QString::number(rest).rightJustified(2, QLatin1Char('0'));
    }
    return signed_(amount < 0, figure);
}

} // namespace

QString PriceFormatter::groupedWhole(double amount) {
    if (!std::isfinite(amount)) {
        return QStringLiteral("0");
    }
    return signed_(amount < 0, withThousandSeparators(wholeDigits(std::fabs(amount))));
}

QString PriceFormatter::format(const QString& currency, double amount) {
    const QString code = currency.toUpper();
    if (code == QLatin1String("MMK")) {
        return groupedWhole(amount) + QStringLiteral(" Ks");
    }
    return groupedDecimal(amount) + QLatin1Char(' ') + code;
}

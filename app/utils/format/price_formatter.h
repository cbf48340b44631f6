#pragma once

#include <QString>

// Money with its currency: "1,234,567 Ks" for MMK (whole kyat), else
// "1,234.50 USD" (cents only when not zero).
class PriceFormatter {
public:
    static QString format(const QString& currency, double amount);
    // The whole-number form without a unit: "1,234,567" (the deposit and token wallets add
    // their own).
    static QString groupedWhole(double amount);
};

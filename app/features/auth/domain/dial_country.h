#pragma once

#include <QHashFunctions>
#include <QString>

// The country of a phone number. The system knows one: Myanmar.
struct DialCountry {
    QString isoCode;
    QString dialCode;
    QString flagAsset;
    int minDigits = 0;
    int maxDigits = 0;

    // "MM", "+95", its round flag, 7 to 10 digits.
    static const DialCountry& myanmar();

    // Countries are told apart by their ISO code only.
    bool operator==(const DialCountry& other) const { return isoCode == other.isoCode; }
};

inline size_t qHash(const DialCountry& country, size_t seed = 0) {
    return qHash(country.isoCode, seed);
}

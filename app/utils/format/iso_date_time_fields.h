#pragma once

#include <QDate>
#include <QStringView>
#include <QTime>

#include <optional>

// The fields of the form servers and caches write, read without a pattern:
// "yyyy-MM-dd(T| )HH:mm:ss[(.|,)fraction][Z | ±HH:mm | ±HHmm | ±HH]". The date and time may be
// invalid (a month 13); callers decide what that means and which zones they take.
struct IsoDateTimeFields {
    enum class Zone { none, utc, offset };

    QDate date;
    QTime time;
    Zone zone = Zone::none;
    int offsetSeconds = 0;
    bool offsetWithColon = false; // "±HH:mm"
};

// Nullopt for any other form (no seconds, other digits, a fraction of more than
// `maxFractionDigits` digits, text after the zone). Milliseconds are the fraction's first
// three digits.
std::optional<IsoDateTimeFields> readIsoDateTimeFields(QStringView text, int maxFractionDigits);

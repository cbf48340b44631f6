#include "utils/format/iso_date_time_fields.h"

#include "utils/format/ascii_digits.h"

std::optional<IsoDateTimeFields> readIsoDateTimeFields(QStringView text, int maxFractionDigits) {
    if (text.size() < 19 || text[4] != u'-' || text[7] != u'-' ||
        (text[10] != u'T' && text[10] != u' ') || text[13] != u':' || text[16] != u':') {
        return std::nullopt;
    }
    const int year = asciiDigitsAt(text, 0, 4);
    const int month = asciiDigitsAt(text, 5, 2);
    const int day = asciiDigitsAt(text, 8, 2);
    const int hour = asciiDigitsAt(text, 11, 2);
    const int minute = asciiDigitsAt(text, 14, 2);
    const int second = asciiDigitsAt(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) {
        return std::nullopt;
    }
    qsizetype at = 19;
    int msec = 0;
    if (at < text.size() && (text[at] == u'.' || text[at] == u',')) {
        const qsizetype digitsFrom = ++at;
        while (at < text.size() && asciiDigitsAt(text, at, 1) >= 0) {
            ++at;
        }
        const qsizetype digits = at - digitsFrom;
        if (digits == 0 || digits > maxFractionDigits) {
            return std::nullopt;
        }
        for (qsizetype i = 0; i < 3; ++i) {
            msec = msec * 10 + (i < digits ? asciiDigitsAt(text, digitsFrom + i, 1) : 0);
        }
    }
    IsoDateTimeFields fields;
    fields.date = QDate(year, month, day);
    fields.time = QTime(hour, minute, second, msec);
    const QStringView zone = text.mid(at);
    if (zone.isEmpty()) {
        return fields;
    }
    if (zone.size() == 1 && (zone[0] == u'Z' || zone[0] == u'z')) {
        fields.zone = IsoDateTimeFields::Zone::utc;
        return fields;
    }
    if (zone[0] != u'+' && zone[0] != u'-') {
        return std::nullopt;
    }
    const int hours = asciiDigitsAt(zone, 1, 2);
    int minutes = 0;
    if (zone.size() == 6 && zone[3] == u':') {
        minutes = asciiDigitsAt(zone, 4, 2);
        fields.offsetWithColon = true;
    } else if (zone.size() == 5) {
        minutes = asciiDigitsAt(zone, 3, 2);
    } else if (zone.size() != 3) {
        return std::nullopt;
    }
    if (hours < 0 || minutes < 0) {
        return std::nullopt;
    }
    fields.zone = IsoDateTimeFields::Zone::offset;
    fields.offsetSeconds = (zone[0] == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    return fields;
}

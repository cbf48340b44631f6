#pragma once

#include <QStringView>

// The number that the `count` ASCII digits at `from` of `text` spell; -1 when one of them is
// not a digit or the text ends first. Reads the fixed-width fields of the times servers write.
inline int asciiDigitsAt(QStringView text, qsizetype from, qsizetype count) {
    if (from < 0 || from + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return -1;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

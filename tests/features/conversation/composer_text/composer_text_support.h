/*
 * Lets tests write the mention placeholder U+FFFC as a visible sign; both are one QChar, so
 * offsets stay the same.
 */
#pragma once

#include <QList>
#include <QString>

#include <ostream>

// Texts of these tests write a mention placeholder as "¤".
inline QString withPlaceholders(const QString& text) {
    QString out = text;
    out.replace(QChar(u'¤'), QChar(0xFFFC));
    return out;
}

inline QString shownPlaceholders(const QString& text) {
    QString out = text;
    out.replace(QChar(0xFFFC), QChar(u'¤'));
    return out;
}

// googletest finds this overload when it prints a QString in a failure message.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << shownPlaceholders(text).toStdString() << '"';
}

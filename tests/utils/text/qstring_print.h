#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable QString values in assertion messages (found by argument lookup).
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    }
    *out << ']';
}

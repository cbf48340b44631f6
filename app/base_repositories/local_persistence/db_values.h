#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// How the application database stores values: date-times as whole seconds since
// the epoch (the fraction dropped), read back as local time; booleans as 0 or 1.
namespace db_values {

inline std::int64_t fromDateTime(const QDateTime& time) {
    // Division truncates toward zero, as the stored format expects.
    return time.toMSecsSinceEpoch() / 1000;
}

inline QDateTime toDateTime(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

inline int fromBool(bool value) {
    return value ? 1 : 0;
}

} // namespace db_values

// A table of the application database: its SQL name and its declaration (the
// column definitions and constraints that go inside "CREATE TABLE name (...)").
// Each table class provides
//   static constexpr const char* tableName;
//   static QString declaration();
// and the schema builds "CREATE TABLE IF NOT EXISTS <tableName> (<declaration>);".

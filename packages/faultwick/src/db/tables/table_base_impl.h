#pragma once

// Definitions of TableBase, included only by the table .cpp files, each of which
// instantiates it once for its table.

#include "db/tables/invalid_data_error.h"
#include "db/tables/table_base.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace faultwick::tabledetail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

inline void bindValue(SQLite::Statement& statement, int index, std::int64_t value) {
    statement.bind(index, static_cast<int64_t>(value));
}
inline void bindValue(SQLite::Statement& statement, int index, bool value) {
    statement.bind(index, static_cast<int64_t>(value ? 1 : 0));
}
inline void bindValue(SQLite::Statement& statement, int index, const QString& value) {
    statement.bind(index, value.toStdString());
}
inline void bindValue(SQLite::Statement& statement, int index, const QByteArray& value) {
    // constData() of an empty array is "" (not null), so an empty body is stored as
    // a zero-length blob rather than NULL.
    statement.bind(index, static_cast<const void*>(value.constData()),
                   static_cast<int>(value.size()));
}
template <class T>
void bindValue(SQLite::Statement& statement, int index, const std::optional<T>& value) {
    if (value) {
        bindValue(statement, index, *value);
    } else {
        statement.bind(index);
    }
}

inline void readValue(const SQLite::Column& column, std::int64_t& out) {
    out = column.getInt64();
}
inline void readValue(const SQLite::Column& column, bool& out) {
    out = column.getInt64() != 0;
}
inline void readValue(const SQLite::Column& column, QString& out) {
    const char* text = column.getText();
    out = QString::fromUtf8(text, column.getBytes());
}
inline void readValue(const SQLite::Column& column, QByteArray& out) {
    // sqlite3_column_blob before sqlite3_column_bytes, as SQLite asks.
    const char* data = static_cast<const char*>(column.getBlob());
    out = QByteArray(data, column.getBytes());
}
template <class T>
void readField(const SQLite::Column& column, const char* table, const ColumnSpec& spec, T& out) {
    if constexpr (IsOptional<T>::value) {
        if (column.isNull()) {
            out.reset();
        } else {
            readValue(column, out.emplace());
        }
    } else {
        if (column.isNull()) {
            throw std::runtime_error(std::string("null value in NOT NULL column ") + table + "." +
                                     spec.name);
        }
        readValue(column, out);
    }
}

inline QString valueText(std::int64_t value) {
    return QString::number(value);
}
inline QString valueText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString valueText(const QString& value) {
    return value;
}
inline QString valueText(const QByteArray& value) {
    QStringList bytes;
    bytes.reserve(value.size());
    for (const char byte : value) {
        bytes << QString::number(static_cast<unsigned char>(byte));
    }
    return QLatin1Char('[') + bytes.join(QStringLiteral(", ")) + QLatin1Char(']');
}
template <class T> QString valueText(const std::optional<T>& value) {
    return value ? valueText(*value) : QStringLiteral("null");
}

inline QJsonValue valueJson(std::int64_t value) {
    return QJsonValue(static_cast<qint64>(value));
}
inline QJsonValue valueJson(bool value) {
    return QJsonValue(value);
}
inline QJsonValue valueJson(const QString& value) {
    return QJsonValue(value);
}
inline QJsonValue valueJson(const QByteArray& value) {
    QJsonArray bytes;
    for (const char byte : value) {
        bytes.append(static_cast<unsigned char>(byte));
    }
    return bytes;
}
template <class T> QJsonValue valueJson(const std::optional<T>& value) {
    return value ? valueJson(*value) : QJsonValue(QJsonValue::Null);
}

inline std::size_t valueHash(std::int64_t value) {
    return std::hash<std::int64_t>{}(value);
}
inline std::size_t valueHash(bool value) {
    return value ? 1 : 0;
}
inline std::size_t valueHash(const QString& value) {
    return qHash(value);
}
inline std::size_t valueHash(const QByteArray& value) {
    return qHash(value);
}
template <class T> std::size_t valueHash(const std::optional<T>& value) {
    return value ? valueHash(*value) : 0x5bd1e995;
}

// Calls fn(index, field) for each element of a tie.
template <class Tuple, class Fn> void forEachField(Tuple&& fields, Fn&& fn) {
    std::apply(
        [&fn](auto&... field) {
            int index = 0;
            (fn(index++, field), ...);
        },
        fields);
}

inline QString quoted(const char* name) {
    return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
}

inline SQLite::Statement prepare(SQLite::Database& db, const QString& sql) {
    return SQLite::Statement(db, sql.toStdString());
}

} // namespace faultwick::tabledetail

namespace faultwick {

namespace tabledetail {

// Which slots of a companion are present, in column order.
template <class Companion> std::vector<int> presentColumns(const Companion& values) {
    std::vector<int> present;
    forEachField(Companion::fields(values), [&present](int index, const auto& slot) {
        if (slot.isPresent()) {
            present.push_back(index);
        }
    });
    return present;
}

template <class Table, class Companion> void checkInsert(const Companion& values) {
    QStringList problems;
    forEachField(Companion::fields(values), [&problems](int index, const auto& slot) {
        const ColumnSpec& spec = Table::columns[index];
        if (!slot.isPresent() && spec.requiredOnInsert) {
            problems << QLatin1String(spec.field) + QStringLiteral(": required but not present");
        }
    });
    if (!problems.isEmpty()) {
        throw InvalidDataError(QLatin1String(Table::tableName), problems);
    }
}

template <class Table> QString insertSql(const char* verb, const std::vector<int>& present) {
    if (present.empty()) {
        return QStringLiteral("%1 INTO %2 DEFAULT VALUES")
            .arg(QLatin1String(verb), quoted(Table::tableName));
    }
    QStringList names;
    QStringList marks;
    for (const int index : present) {
        names << quoted(Table::columns[index].name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
        .arg(QLatin1String(verb), quoted(Table::tableName), names.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

// Binds the present slots to 1, 2, ... and returns the next free index.
template <class Companion> int bindPresent(SQLite::Statement& statement, const Companion& values) {
    int next = 1;
    forEachField(Companion::fields(values), [&statement, &next](int, const auto& slot) {
        if (slot.isPresent()) {
            bindValue(statement, next++, slot.value());
        }
    });
    return next;
}

template <class Table, class Companion>
std::int64_t insertWith(SQLite::Database& db, const Companion& values, const char* verb) {
    checkInsert<Table>(values);
    SQLite::Statement statement = prepare(db, insertSql<Table>(verb, presentColumns(values)));
    bindPresent(statement, values);
    statement.exec();
    return db.getLastInsertRowid();
}

} // namespace tabledetail

template <class Table, class Row, class Companion>
std::int64_t TableBase<Table, Row, Companion>::insert(SQLite::Database& db,
                                                      const Companion& values) {
    return tabledetail::insertWith<Table>(db, values, "INSERT");
}

template <class Table, class Row, class Companion>
std::int64_t TableBase<Table, Row, Companion>::insertOrReplace(SQLite::Database& db,
                                                               const Companion& values) {
    return tabledetail::insertWith<Table>(db, values, "INSERT OR REPLACE");
}

template <class Table, class Row, class Companion>
void TableBase<Table, Row, Companion>::insertAll(SQLite::Database& db,
                                                 const std::vector<Companion>& rows) {
    for (const Companion& values : rows) {
        tabledetail::checkInsert<Table>(values);
    }
    // Rows usually give the same slots; a new statement only when they change.
    std::optional<SQLite::Statement> statement;
    std::vector<int> statementColumns;
    for (const Companion& values : rows) {
        std::vector<int> present = tabledetail::presentColumns(values);
        if (!statement || present != statementColumns) {
            statement.emplace(
                tabledetail::prepare(db, tabledetail::insertSql<Table>("INSERT", present)));
            statementColumns = std::move(present);
        } else {
            statement->reset();
            statement->clearBindings();
        }
        tabledetail::bindPresent(*statement, values);
        statement->exec();
    }
}

template <class Table, class Row, class Companion>
int TableBase<Table, Row, Companion>::update(SQLite::Database& db, const Companion& values,
                                             const QString& where, const SqlArgs& args) {
    const std::vector<int> present = tabledetail::presentColumns(values);
    if (present.empty()) {
        throw InvalidDataError(QLatin1String(Table::tableName),
                               {QStringLiteral("update without any value")});
    }
    QStringList assignments;
    for (const int index : present) {
        assignments << tabledetail::quoted(Table::columns[index].name) + QStringLiteral(" = ?");
    }
    SQLite::Statement statement =
        tabledetail::prepare(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                     .arg(tabledetail::quoted(Table::tableName),
                                          assignments.join(QStringLiteral(", ")), where));
    bindSqlArgs(statement, args, tabledetail::bindPresent(statement, values));
    return statement.exec();
}

template <class Table, class Row, class Companion>
std::vector<Row> TableBase<Table, Row, Companion>::select(SQLite::Database& db, const QString& tail,
                                                          const SqlArgs& args) {
    SQLite::Statement statement = tabledetail::prepare(
        db, QStringLiteral("SELECT %1 FROM %2 %3")
                .arg(columnList(), tabledetail::quoted(Table::tableName), tail));
    bindSqlArgs(statement, args);
    std::vector<Row> rows;
    while (statement.executeStep()) {
        rows.push_back(readRow(statement));
    }
    return rows;
}

template <class Table, class Row, class Companion>
std::optional<Row> TableBase<Table, Row, Companion>::selectFirst(SQLite::Database& db,
                                                                 const QString& tail,
                                                                 const SqlArgs& args) {
    SQLite::Statement statement = tabledetail::prepare(
        db, QStringLiteral("SELECT %1 FROM %2 %3")
                .arg(columnList(), tabledetail::quoted(Table::tableName), tail));
    bindSqlArgs(statement, args);
    if (!statement.executeStep()) {
        return std::nullopt;
    }
    return readRow(statement);
}

template <class Table, class Row, class Companion>
int TableBase<Table, Row, Companion>::deleteWhere(SQLite::Database& db, const QString& where,
                                                  const SqlArgs& args) {
    SQLite::Statement statement =
        tabledetail::prepare(db, QStringLiteral("DELETE FROM %1 WHERE %2")
                                     .arg(tabledetail::quoted(Table::tableName), where));
    bindSqlArgs(statement, args);
    return statement.exec();
}

template <class Table, class Row, class Companion>
QString TableBase<Table, Row, Companion>::columnList() {
    QStringList names;
    for (const ColumnSpec& spec : Table::columns) {
        names << tabledetail::quoted(spec.name);
    }
    return names.join(QStringLiteral(", "));
}

template <class Table, class Row, class Companion>
Row TableBase<Table, Row, Companion>::readRow(const SQLite::Statement& statement, int firstColumn) {
    Row row;
    tabledetail::forEachField(Row::fields(row), [&statement, firstColumn](int index, auto& field) {
        tabledetail::readField(statement.getColumn(firstColumn + index), Table::tableName,
                               Table::columns[index], field);
    });
    return row;
}

template <class Table, class Row, class Companion>
QString TableBase<Table, Row, Companion>::rowText(const Row& row) {
    QStringList parts;
    tabledetail::forEachField(Row::fields(row), [&parts](int index, const auto& field) {
        parts << QLatin1String(Table::columns[index].field) + QStringLiteral(": ") +
                     tabledetail::valueText(field);
    });
    return QLatin1String(Table::rowClassName) + QLatin1Char('(') +
           parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

template <class Table, class Row, class Companion>
QJsonObject TableBase<Table, Row, Companion>::rowJson(const Row& row) {
    QJsonObject json;
    tabledetail::forEachField(Row::fields(row), [&json](int index, const auto& field) {
        json.insert(QLatin1String(Table::columns[index].field), tabledetail::valueJson(field));
    });
    return json;
}

template <class Table, class Row, class Companion>
std::size_t TableBase<Table, Row, Companion>::rowHash(const Row& row) {
    std::size_t seed = 0;
    tabledetail::forEachField(Row::fields(row), [&seed](int, const auto& field) {
        seed ^= tabledetail::valueHash(field) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    });
    return seed;
}

template <class Table, class Row, class Companion>
QString TableBase<Table, Row, Companion>::companionText(const Companion& values) {
    QStringList parts;
    tabledetail::forEachField(Companion::fields(values), [&parts](int index, const auto& slot) {
        parts << QLatin1String(Table::columns[index].field) + QStringLiteral(": ") +
                     (slot.isPresent() ? tabledetail::valueText(slot.value())
                                       : QStringLiteral("absent"));
    });
    return QLatin1String(Table::companionClassName) + QLatin1Char('(') +
           parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace faultwick

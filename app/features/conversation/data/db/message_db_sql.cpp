/*
 * Turns Qt values into SQLite bindings and columns back into Qt values, and builds the upsert
 * statement on top of that. upsert writes its SQL from the column names, takes the prepared
 * statement from a StatementCache and binds the values in the same order. execute does the same
 * for SQL supplied by the caller, but prepares it anew on each call.
 */
#include "features/conversation/data/db/message_db_sql.h"

#include "base_repositories/local_persistence/db_values.h"

#include <type_traits>

namespace MessageDbSql {

void bindText(SQLite::Statement& statement, int index, const QString& text) {
    statement.bind(index, text.toStdString());
}

void bind(SQLite::Statement& statement, int index, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Binding an index without a value stores NULL.
            if constexpr (std::is_same_v<T, std::monostate>) {
                statement.bind(index);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                statement.bind(index, static_cast<int64_t>(v));
            } else {
                bindText(statement, index, v);
            }
        },
        value);
}

// The length comes from getBytes, so a text with an embedded NUL is not cut short. A NULL column
// reads as an empty text here; use optionalText where the difference matters.
QString text(const SQLite::Column& column) {
    return QString::fromUtf8(column.getText(), column.getBytes());
}

std::optional<QString> optionalText(const SQLite::Column& column) {
    if (column.isNull()) {
        return std::nullopt;
    }
    return text(column);
}

QDateTime dateTime(const SQLite::Column& column) {
    return DbValues::toDateTime(column.getInt64());
}

std::optional<QDateTime> optionalDateTime(const SQLite::Column& column) {
    if (column.isNull()) {
        return std::nullopt;
    }
    return dateTime(column);
}

// A statement that has run must be reset before it can step again, and reset alone keeps the old
// bindings, so they are cleared too. The reference stays valid as long as the cache lives, because
// the map entry owns the statement through a pointer.
SQLite::Statement& StatementCache::get(const QString& sql) {
    auto& slot = statements_[sql];
    if (!slot) {
        slot = std::make_unique<SQLite::Statement>(db_, sql.toStdString());
    } else {
        slot->reset();
        slot->clearBindings();
    }
    return *slot;
}

// Needs at least one column. With key message_id and columns message_id and raw_json it builds
// "(message_id, raw_json) VALUES (?, ?) ON CONFLICT(message_id) DO UPDATE SET raw_json =
// excluded.raw_json", where excluded is the row that failed to insert. Names go into the SQL
// unescaped, so they must be fixed identifiers.
int upsert(StatementCache& cache, const char* table, const char* keyColumn,
           const std::vector<Column>& columns) {
    QStringList names;
    QStringList marks;
    QStringList updates;
    for (const Column& column : columns) {
        const QString name = QString::fromLatin1(column.name);
        names << name;
        marks << QStringLiteral("?");
        if (name != QLatin1String(keyColumn)) {
            updates << name + QStringLiteral(" = excluded.") + name;
        }
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(%4) DO ")
                      .arg(QLatin1String(table), names.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")), QLatin1String(keyColumn));
    sql += updates.isEmpty() ? QStringLiteral("NOTHING")
                             : QStringLiteral("UPDATE SET ") + updates.join(QStringLiteral(", "));
    SQLite::Statement& statement = cache.get(sql);
    int index = 1;
    for (const Column& column : columns) {
        bind(statement, index++, column.value);
    }
    return statement.exec();
}

// The values fill the placeholders from position 1 on; a placeholder without a value stays NULL.
// Not for SELECT: exec() throws when a statement returns a row.
int execute(SQLite::Database& db, const QString& sql, const std::vector<Value>& values) {
    SQLite::Statement statement(db, sql.toStdString());
    int index = 1;
    for (const Value& value : values) {
        bind(statement, index++, value);
    }
    return statement.exec();
}

} // namespace MessageDbSql

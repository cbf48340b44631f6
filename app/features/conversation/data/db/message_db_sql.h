#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Statement plumbing shared by the message-side access objects. Runs on the
// database thread only.
namespace MessageDbSql {

// A bound value: NULL, a whole number or a text.
using Value = std::variant<std::monostate, std::int64_t, QString>;

struct Column {
    const char* name;
    Value value;
};

void bind(SQLite::Statement& statement, int index, const Value& value);
void bindText(SQLite::Statement& statement, int index, const QString& text);

QString text(const SQLite::Column& column);
std::optional<QString> optionalText(const SQLite::Column& column);
QDateTime dateTime(const SQLite::Column& column);
std::optional<QDateTime> optionalDateTime(const SQLite::Column& column);

// Prepared statements by SQL text, reused within one job (batches).
class StatementCache {
public:
    explicit StatementCache(SQLite::Database& db) : db_(db) {}
    SQLite::Statement& get(const QString& sql);

private:
    SQLite::Database& db_;
    std::map<QString, std::unique_ptr<SQLite::Statement>> statements_;
};

// INSERT of the given columns; a conflict on `keyColumn` updates exactly the
// other given columns (nothing when there are none). Returns rows changed.
int upsert(StatementCache& cache, const char* table, const char* keyColumn,
           const std::vector<Column>& columns);

// Runs one statement with positional values; returns rows changed.
int execute(SQLite::Database& db, const QString& sql, const std::vector<Value>& values);

} // namespace MessageDbSql

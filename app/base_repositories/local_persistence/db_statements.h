#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Statement plumbing shared by the tables' access objects. Values are always
// bound; only fixed column and table names go into the SQL text. Runs on the
// database thread only.
namespace db_statements {

// A bound value: NULL, a whole number or a text.
using Value = std::variant<std::monostate, std::int64_t, QString>;

struct Column {
    const char* name;
    Value value;
};
using Columns = std::vector<Column>;

void bind(SQLite::Statement& statement, int index, const Value& value);
void bindText(SQLite::Statement& statement, int index, const QString& text);
// Binds the texts from position `first` on, for an IN (...) list.
void bindTexts(SQLite::Statement& statement, int first, const QStringList& texts);

// "?, ?, ?" with `count` marks.
std::string placeholders(qsizetype count);

QString text(const SQLite::Column& column);
std::optional<QString> optionalText(const SQLite::Column& column);
QDateTime dateTime(const SQLite::Column& column);
std::optional<QDateTime> optionalDateTime(const SQLite::Column& column);

// Prepared statements by SQL text, reused within one job (batches).
class StatementCache {
public:
    explicit StatementCache(SQLite::Database& db) : db_(db) {}
    SQLite::Statement& get(const std::string& sql);

private:
    SQLite::Database& db_;
    std::map<std::string, std::unique_ptr<SQLite::Statement>> statements_;
};

// INSERT of the given columns; a conflict on `key` (one column, or several as
// "a, b, c") updates exactly the other given columns (nothing when there are
// none), so columns a row does not carry keep their values. Returns rows changed.
int upsert(StatementCache& cache, const char* table, const char* key, const Columns& columns);

// Runs one statement with positional values; returns rows changed.
int execute(SQLite::Database& db, const QString& sql, const std::vector<Value>& values);

} // namespace db_statements

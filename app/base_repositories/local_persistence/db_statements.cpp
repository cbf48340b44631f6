#include "base_repositories/local_persistence/db_statements.h"

#include "base_repositories/local_persistence/db_values.h"

#include <algorithm>
#include <type_traits>

namespace db_statements {

namespace {

// The column names of a key given as "a, b, c".
std::vector<std::string> keyNames(const char* key) {
    std::vector<std::string> names;
    std::string current;
    for (const char* c = key; *c != '\0'; ++c) {
        if (*c == ',') {
            names.push_back(current);
            current.clear();
        } else if (*c != ' ') {
            current += *c;
        }
    }
    names.push_back(current);
    return names;
}

} // namespace

void bindText(SQLite::Statement& statement, int index, const QString& text) {
    statement.bind(index, text.toStdString());
}

void bind(SQLite::Statement& statement, int index, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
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

void bindTexts(SQLite::Statement& statement, int first, const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) {
        bindText(statement, first + i, texts.at(i));
    }
}

std::string placeholders(qsizetype count) {
    std::string result;
    for (qsizetype i = 0; i < count; ++i) {
        result += i == 0 ? "?" : ", ?";
    }
    return result;
}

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
    return db_values::toDateTime(column.getInt64());
}

std::optional<QDateTime> optionalDateTime(const SQLite::Column& column) {
    if (column.isNull()) {
        return std::nullopt;
    }
    return dateTime(column);
}

SQLite::Statement& StatementCache::get(const std::string& sql) {
    auto& slot = statements_[sql];
    if (!slot) {
        slot = std::make_unique<SQLite::Statement>(db_, sql);
    } else {
        slot->reset();
        slot->clearBindings();
    }
    return *slot;
}

int upsert(StatementCache& cache, const char* table, const char* key, const Columns& columns) {
    const std::vector<std::string> keys = keyNames(key);
    std::string names;
    std::string updates;
    for (const Column& column : columns) {
        const std::string name = column.name;
        names += names.empty() ? name : ", " + name;
        if (std::find(keys.begin(), keys.end(), name) == keys.end()) {
            updates += updates.empty() ? "" : ", ";
            updates += name + " = excluded." + name;
        }
    }
    const std::string sql = std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" +
                            placeholders(static_cast<qsizetype>(columns.size())) +
                            ") ON CONFLICT(" + key + ") DO " +
                            (updates.empty() ? std::string("NOTHING") : "UPDATE SET " + updates);
    SQLite::Statement& statement = cache.get(sql);
    int index = 1;
    for (const Column& column : columns) {
        bind(statement, index++, column.value);
    }
    return statement.exec();
}

int execute(SQLite::Database& db, const QString& sql, const std::vector<Value>& values) {
    SQLite::Statement statement(db, sql.toStdString());
    int index = 1;
    for (const Value& value : values) {
        bind(statement, index++, value);
    }
    return statement.exec();
}

} // namespace db_statements

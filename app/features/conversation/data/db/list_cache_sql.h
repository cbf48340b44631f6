#pragma once

#include "base_repositories/local_persistence/db_values.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Statement helpers shared by the list caches' access objects. Values are always
// bound; only fixed column and table names are put into the SQL text.
namespace ListCacheSql {

using Value = std::variant<std::monostate, QString, std::int64_t>;
using Columns = std::vector<std::pair<const char*, Value>>;

inline Value dateValue(const QDateTime& time) {
    return DbValues::fromDateTime(time);
}

inline void bindValue(SQLite::Statement& statement, int index, const Value& value) {
    if (const auto* text = std::get_if<QString>(&value)) {
        statement.bind(index, text->toStdString());
    } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
        statement.bind(index, static_cast<int64_t>(*number));
    } else {
        statement.bind(index);
    }
}

// Binds the texts from position `first` on, for an IN (...) list.
inline void bindTexts(SQLite::Statement& statement, int first, const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) {
        statement.bind(first + i, texts.at(i).toStdString());
    }
}

inline std::string placeholders(qsizetype count) {
    std::string result;
    for (qsizetype i = 0; i < count; ++i) {
        result += i == 0 ? "?" : ", ?";
    }
    return result;
}

inline QString textAt(SQLite::Statement& statement, int index) {
    return QString::fromStdString(statement.getColumn(index).getString());
}

inline std::optional<QString> optionalTextAt(SQLite::Statement& statement, int index) {
    if (statement.isColumnNull(index)) {
        return std::nullopt;
    }
    return textAt(statement, index);
}

inline QDateTime dateAt(SQLite::Statement& statement, int index) {
    return DbValues::toDateTime(statement.getColumn(index).getInt64());
}

inline std::optional<QDateTime> optionalDateAt(SQLite::Statement& statement, int index) {
    if (statement.isColumnNull(index)) {
        return std::nullopt;
    }
    return dateAt(statement, index);
}

// Inserts rows given as present columns; on a key conflict updates the columns
// the row carries (the others keep their values). Reuses its statement while the
// column set stays the same, so a batch prepares once.
class UpsertWriter {
public:
    UpsertWriter(SQLite::Database& db, const char* table, const char* key)
        : db_(db), table_(table), key_(key) {}

    void write(const Columns& columns) {
        std::string names;
        std::string updates;
        for (const auto& [name, value] : columns) {
            names += names.empty() ? name : std::string(", ") + name;
            if (!isKey(name)) {
                updates += updates.empty() ? "" : ", ";
                updates += std::string(name) + " = excluded." + name;
            }
        }
        std::string sql = std::string("INSERT INTO ") + table_ + " (" + names + ") VALUES (" +
                          placeholders(static_cast<qsizetype>(columns.size())) + ") ON CONFLICT (" +
                          key_ + ") DO " +
                          (updates.empty() ? std::string("NOTHING") : "UPDATE SET " + updates);
        if (!statement_ || sql != sql_) {
            statement_ = std::make_unique<SQLite::Statement>(db_, sql);
            sql_ = std::move(sql);
        } else {
            statement_->reset();
            statement_->clearBindings();
        }
        int index = 1;
        for (const auto& column : columns) {
            bindValue(*statement_, index++, column.second);
        }
        statement_->exec();
    }

private:
    bool isKey(const char* name) const {
        const std::string keyList = std::string(", ") + key_ + ",";
        return keyList.find(std::string(" ") + name + ",") != std::string::npos;
    }

    SQLite::Database& db_;
    const char* table_;
    const char* key_;
    std::string sql_;
    std::unique_ptr<SQLite::Statement> statement_;
};

} // namespace ListCacheSql

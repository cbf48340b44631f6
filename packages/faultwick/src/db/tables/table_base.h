#pragma once

#include "db/tables/value.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

class QJsonObject;

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace faultwick {

// One column of a table, in declaration order: its SQL name, the row field that
// holds it, and whether an insert must give it (NOT NULL without a default).
struct ColumnSpec {
    const char* name;
    const char* field;
    bool requiredOnInsert;
};

// A value bound to a `?` of a WHERE or ORDER BY fragment. std::monostate is NULL;
// booleans go as 0 or 1; texts as QString (a bare literal would be ambiguous).
using SqlValue = std::variant<std::monostate, std::int64_t, QString, QByteArray>;
using SqlArgs = std::vector<SqlValue>;

// The typed statements of one table, shared by every table class. `Table` gives
// `tableName` and `columns`; `Row` and `Companion` give `fields(self)`, a tie of
// their fields in column order.
//
// All functions run on the database's own thread: call them inside a job of
// AppDatabase::run or AppDatabase::transaction. Fragments (`where`, `tail`) are
// constant SQL with `?` placeholders; every value goes through `args`.
template <class Table, class Row, class Companion> class TableBase {
public:
    // INSERT of the present slots; the others take their default or NULL. Refused
    // with InvalidDataError, before any SQL, when a required column is absent.
    // Returns the new row id.
    static std::int64_t insert(SQLite::Database& db, const Companion& values);
    // As insert(), as INSERT OR REPLACE (a row clashing on a unique key is replaced).
    static std::int64_t insertOrReplace(SQLite::Database& db, const Companion& values);
    // Plain inserts of many rows reusing one prepared statement.
    static void insertAll(SQLite::Database& db, const std::vector<Companion>& rows);

    // UPDATE of the present slots of the rows matching `where` ("call_id = ?");
    // returns the number of rows changed. Refused when no slot is present.
    static int update(SQLite::Database& db, const Companion& values, const QString& where,
                      const SqlArgs& args = {});

    // Every column of the rows selected by `tail`, the text after FROM ("WHERE
    // event_id = ? ORDER BY seq"). A NULL in a NOT NULL column fails the read.
    static std::vector<Row> select(SQLite::Database& db, const QString& tail = {},
                                   const SqlArgs& args = {});
    static std::optional<Row> selectFirst(SQLite::Database& db, const QString& tail = {},
                                          const SqlArgs& args = {});
    // DELETE FROM the table WHERE `where`; returns the number of rows deleted
    // (cascades not counted).
    static int deleteWhere(SQLite::Database& db, const QString& where, const SqlArgs& args = {});

    // The quoted column list in column order, for hand-written selects (a join
    // prefixes it itself); readRow() reads such a list from `firstColumn` on.
    static QString columnList();
    static Row readRow(const SQLite::Statement& statement, int firstColumn = 0);

    // "ReportEventRow(id: 1, eventId: e1, logger: null, ...)".
    static QString rowText(const Row& row);
    // Keyed by row field name; bytes become a list of byte values.
    static QJsonObject rowJson(const Row& row);
    static std::size_t rowHash(const Row& row);
    // Like rowText, absent slots shown as "absent".
    static QString companionText(const Companion& values);
};

// Binds `args` to the statement's placeholders from `firstIndex` (1-based) on.
void bindSqlArgs(SQLite::Statement& statement, const SqlArgs& args, int firstIndex = 1);

} // namespace faultwick

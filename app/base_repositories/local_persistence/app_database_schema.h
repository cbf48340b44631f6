#pragma once

#include <QString>
#include <QStringList>

namespace SQLite {
class Database;
}

// The schema of the application database: its eighteen tables in declaration
// order, the index builders, and the creation and upgrade steps run when the
// connection opens.
namespace app_database_schema {

struct TableEntry {
    const char* name;
    QString (*declaration)();
};

// The eighteen tables in declaration order (also the order of creation).
const QList<TableEntry>& tables();

// "CREATE TABLE IF NOT EXISTS <name> (<declaration>);" of a declared table.
QString createTableStatement(const char* tableName);

// Reads the stored version and creates (version 0) or upgrades the schema, then
// writes version 26 when it differs. Not one transaction: every step can be
// repeated, so an interrupted upgrade completes on the next open. A failure
// leaves the stored version as it was and propagates.
void migrate(SQLite::Database& db);

// The creation step of a new database and the upgrade step from `from`.
void create(SQLite::Database& db);
void upgrade(SQLite::Database& db, int from);

// Adds the given columns (name and declaration) to pending_messages when absent,
// in order.
void addColumnsIfMissing(SQLite::Database& db, const QList<QPair<QString, QString>>& columns);

} // namespace app_database_schema

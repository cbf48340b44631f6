/*
 * Holds the SQL of the one-row "report_meta" table, its TableBase instantiation and the forwarding
 * methods of its row and companion.
 */
#include "db/tables/report_meta_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<ReportMetaTable, ReportMetaRow, ReportMetaCompanion>;

// `singleton` is an INTEGER primary key, so SQLite numbers it when an insert leaves it out. In an
// empty table it gets 1 and passes the CHECK; a second insert would get 2 and fail, and an
// explicit second 1 breaks the primary key.
const char* ReportMetaTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"report_meta\" ("
           "\"singleton\" INTEGER CHECK (singleton = 1), "
           "\"schema_version\" INTEGER NOT NULL, "
           "\"install_id\" TEXT NOT NULL, "
           "\"app_session_id\" TEXT NOT NULL, "
           "\"app_version\" TEXT NULL, "
           "PRIMARY KEY (\"singleton\"));";
}

QString ReportMetaRow::toString() const {
    return ReportMetaTable::rowText(*this);
}

QJsonObject ReportMetaRow::toJson() const {
    return ReportMetaTable::rowJson(*this);
}

std::size_t ReportMetaRow::hash() const {
    return ReportMetaTable::rowHash(*this);
}

// `singleton` stays absent on purpose, leaving SQLite to number the row.
ReportMetaCompanion ReportMetaCompanion::insert(std::int64_t schemaVersion, QString installId,
                                                QString appSessionId) {
    ReportMetaCompanion values;
    values.schemaVersion = schemaVersion;
    values.installId = std::move(installId);
    values.appSessionId = std::move(appSessionId);
    return values;
}

QString ReportMetaCompanion::toString() const {
    return ReportMetaTable::companionText(*this);
}

} // namespace faultwick

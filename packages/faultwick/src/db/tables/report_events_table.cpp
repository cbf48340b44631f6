/*
 * Holds the SQL of "report_events", the single instantiation of its TableBase code, and the
 * out-of-line methods of its row and companion. Text, JSON and hash calls pass the object itself
 * to static helpers inherited from TableBase, so their output format is decided there.
 */
#include "db/tables/report_events_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

// Pairs with the extern template in the header: files that include only the header emit no member
// code of their own and would fail to link without this line.
template class TableBase<ReportEventsTable, ReportEventRow, ReportEventsCompanion>;

// IF NOT EXISTS leaves a table that is already there as it is, so a column added here does not
// reach an existing database without its own ALTER TABLE. UNIQUE on `event_id` also lets child
// tables reference it, as SQLite wants a unique parent key.
const char* ReportEventsTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"report_events\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"event_id\" TEXT NOT NULL UNIQUE, "
           "\"timestamp\" INTEGER NOT NULL, "
           "\"level\" TEXT NOT NULL, "
           "\"platform\" TEXT NOT NULL, "
           "\"logger\" TEXT NULL, "
           "\"release\" TEXT NULL, "
           "\"dist\" TEXT NULL, "
           "\"environment\" TEXT NULL, "
           "\"transaction_name\" TEXT NULL, "
           "\"message\" TEXT NULL, "
           "\"fingerprint\" TEXT NULL, "
           "\"sdk_name\" TEXT NOT NULL, "
           "\"sdk_version\" TEXT NOT NULL, "
           "\"created_at\" INTEGER NOT NULL, "
           "\"sent_at\" INTEGER NULL, "
           "\"group_key\" TEXT NULL, "
           "\"upload_suppressed\" INTEGER NOT NULL DEFAULT 0 CHECK (\"upload_suppressed\" IN (0, "
           "1)));";
}

QString ReportEventRow::toString() const {
    return ReportEventsTable::rowText(*this);
}

QJsonObject ReportEventRow::toJson() const {
    return ReportEventsTable::rowJson(*this);
}

std::size_t ReportEventRow::hash() const {
    return ReportEventsTable::rowHash(*this);
}

// Leaves `id` and the other slots absent, so SQLite assigns the id, nullable columns become NULL
// and `upload_suppressed` takes its default 0.
ReportEventsCompanion ReportEventsCompanion::insert(QString eventId, std::int64_t timestamp,
                                                    QString level, QString platform,
                                                    QString sdkName, QString sdkVersion,
                                                    std::int64_t createdAt) {
    ReportEventsCompanion values;
    values.eventId = std::move(eventId);
    values.timestamp = timestamp;
    values.level = std::move(level);
    values.platform = std::move(platform);
    values.sdkName = std::move(sdkName);
    values.sdkVersion = std::move(sdkVersion);
    values.createdAt = createdAt;
    return values;
}

QString ReportEventsCompanion::toString() const {
    return ReportEventsTable::companionText(*this);
}

} // namespace faultwick

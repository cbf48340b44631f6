/*
 * Holds the SQL of "report_user", its TableBase instantiation and the forwarding methods of its
 * row and companion.
 */
#include "db/tables/report_user_table_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<ReportUserTableTable, ReportUserRow, ReportUserTableCompanion>;

// UNIQUE on `event_id` makes a plain second insert for the same event fail, so changing a stored
// user takes an update or an upsert. The row is deleted with its event when foreign keys are
// enforced.
const char* ReportUserTableTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"report_user\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"event_id\" TEXT NOT NULL UNIQUE REFERENCES report_events (event_id) ON DELETE "
           "CASCADE, "
           "\"user_id\" TEXT NULL, "
           "\"username\" TEXT NULL, "
           "\"email\" TEXT NULL, "
           "\"ip_address\" TEXT NULL, "
           "\"data_json\" TEXT NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString ReportUserRow::toString() const {
    return ReportUserTableTable::rowText(*this);
}

QJsonObject ReportUserRow::toJson() const {
    return ReportUserTableTable::rowJson(*this);
}

std::size_t ReportUserRow::hash() const {
    return ReportUserTableTable::rowHash(*this);
}

// Only the event link and the creation time are required, so a row whose user columns are all NULL
// is valid.
ReportUserTableCompanion ReportUserTableCompanion::insert(QString eventId, std::int64_t createdAt) {
    ReportUserTableCompanion values;
    values.eventId = std::move(eventId);
    values.createdAt = createdAt;
    return values;
}

QString ReportUserTableCompanion::toString() const {
    return ReportUserTableTable::companionText(*this);
}

} // namespace faultwick

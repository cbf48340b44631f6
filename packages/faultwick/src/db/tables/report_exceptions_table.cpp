/*
 * Holds the SQL of "report_exceptions", its TableBase instantiation and the thin row and companion
 * methods that forward to it. Each exception row hangs on an event through `event_id`, and stack
 * frames hang on the exception's `id` in turn.
 */
#include "db/tables/report_exceptions_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

// ReportExceptionsTable must be complete here, and table_base_impl.h is included first so that the
// member definitions are visible to be emitted.
template class TableBase<ReportExceptionsTable, ReportExceptionRow, ReportExceptionsCompanion>;

// Deleting an event removes its exceptions through ON DELETE CASCADE, but SQLite acts on this only
// while foreign key enforcement is on for the connection. With enforcement on, the event row must
// also exist by the time the insert is committed or checked.
const char* ReportExceptionsTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"report_exceptions\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"event_id\" TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE, "
           "\"chain_index\" INTEGER NOT NULL, "
           "\"type\" TEXT NOT NULL, "
           "\"value\" TEXT NULL, "
           "\"module\" TEXT NULL, "
           "\"mechanism_type\" TEXT NOT NULL, "
           "\"mechanism_handled\" INTEGER NOT NULL DEFAULT 0 CHECK (\"mechanism_handled\" IN (0, "
           "1)), "
           "\"mechanism_synthetic\" INTEGER NOT NULL DEFAULT 0 CHECK (\"mechanism_synthetic\" IN "
           "(0, 1)), "
           "\"mechanism_description\" TEXT NULL, "
           "\"mechanism_data_json\" TEXT NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString ReportExceptionRow::toString() const {
    return ReportExceptionsTable::rowText(*this);
}

QJsonObject ReportExceptionRow::toJson() const {
    return ReportExceptionsTable::rowJson(*this);
}

std::size_t ReportExceptionRow::hash() const {
    return ReportExceptionsTable::rowHash(*this);
}

// Both mechanism flags stay absent and so become 0 in the table; a handled exception needs
// `mechanismHandled` set before the insert.
ReportExceptionsCompanion ReportExceptionsCompanion::insert(QString eventId,
                                                            std::int64_t chainIndex, QString type,
                                                            QString mechanismType,
                                                            std::int64_t createdAt) {
    ReportExceptionsCompanion values;
    values.eventId = std::move(eventId);
    values.chainIndex = chainIndex;
    values.type = std::move(type);
    values.mechanismType = std::move(mechanismType);
    values.createdAt = createdAt;
    return values;
}

QString ReportExceptionsCompanion::toString() const {
    return ReportExceptionsTable::companionText(*this);
}

} // namespace faultwick

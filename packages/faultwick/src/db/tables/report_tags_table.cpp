/*
 * Holds the SQL of "report_tags", its TableBase instantiation and the forwarding methods of its
 * row and companion.
 */
#include "db/tables/report_tags_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<ReportTagsTable, ReportTagRow, ReportTagsCompanion>;

// The quotes keep `key`, which is also an SQL keyword, a plain column name. Tags go away with
// their event through the cascade when foreign keys are enforced.
const char* ReportTagsTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"report_tags\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"event_id\" TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE, "
           "\"key\" TEXT NOT NULL, "
           "\"value\" TEXT NOT NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString ReportTagRow::toString() const {
    return ReportTagsTable::rowText(*this);
}

QJsonObject ReportTagRow::toJson() const {
    return ReportTagsTable::rowJson(*this);
}

std::size_t ReportTagRow::hash() const {
    return ReportTagsTable::rowHash(*this);
}

// Sets every slot but `id`. A tag without text needs an empty, non-null string, since `value` is
// NOT NULL.
ReportTagsCompanion ReportTagsCompanion::insert(QString eventId, QString key, QString value,
                                                std::int64_t createdAt) {
    ReportTagsCompanion values;
    values.eventId = std::move(eventId);
    values.key = std::move(key);
    values.value = std::move(value);
    values.createdAt = createdAt;
    return values;
}

QString ReportTagsCompanion::toString() const {
    return ReportTagsTable::companionText(*this);
}

} // namespace faultwick

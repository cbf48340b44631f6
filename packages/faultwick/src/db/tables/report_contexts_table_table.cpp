#include "db/tables/report_contexts_table_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<ReportContextsTableTable, ReportContextRow, ReportContextsTableCompanion>;

const char* ReportContextsTableTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"report_contexts\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"event_id\" TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE, "
           "\"kind\" TEXT NOT NULL, "
           "\"data_json\" TEXT NOT NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString ReportContextRow::toString() const {
    return ReportContextsTableTable::rowText(*this);
}

QJsonObject ReportContextRow::toJson() const {
    return ReportContextsTableTable::rowJson(*this);
}

std::size_t ReportContextRow::hash() const {
    return ReportContextsTableTable::rowHash(*this);
}

ReportContextsTableCompanion ReportContextsTableCompanion::insert(QString eventId, QString kind,
                                                                  QString dataJson,
                                                                  std::int64_t createdAt) {
    ReportContextsTableCompanion values;
    values.eventId = std::move(eventId);
    values.kind = std::move(kind);
    values.dataJson = std::move(dataJson);
    values.createdAt = createdAt;
    return values;
}

QString ReportContextsTableCompanion::toString() const {
    return ReportContextsTableTable::companionText(*this);
}

} // namespace faultwick

#include "db/tables/report_breadcrumbs_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<ReportBreadcrumbsTable, ReportBreadcrumbRow, ReportBreadcrumbsCompanion>;

const char* ReportBreadcrumbsTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"report_breadcrumbs\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"event_id\" TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE, "
           "\"seq\" INTEGER NOT NULL, "
           "\"timestamp\" INTEGER NOT NULL, "
           "\"level\" TEXT NOT NULL, "
           "\"type\" TEXT NOT NULL, "
           "\"category\" TEXT NULL, "
           "\"message\" TEXT NULL, "
           "\"data_json\" TEXT NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString ReportBreadcrumbRow::toString() const {
    return ReportBreadcrumbsTable::rowText(*this);
}

QJsonObject ReportBreadcrumbRow::toJson() const {
    return ReportBreadcrumbsTable::rowJson(*this);
}

std::size_t ReportBreadcrumbRow::hash() const {
    return ReportBreadcrumbsTable::rowHash(*this);
}

ReportBreadcrumbsCompanion ReportBreadcrumbsCompanion::insert(QString eventId, std::int64_t seq,
                                                              std::int64_t timestamp, QString level,
                                                              QString type,
                                                              std::int64_t createdAt) {
    ReportBreadcrumbsCompanion values;
    values.eventId = std::move(eventId);
    values.seq = seq;
    values.timestamp = timestamp;
    values.level = std::move(level);
    values.type = std::move(type);
    values.createdAt = createdAt;
    return values;
}

QString ReportBreadcrumbsCompanion::toString() const {
    return ReportBreadcrumbsTable::companionText(*this);
}

} // namespace faultwick

#include "db/tables/report_attachments_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<ReportAttachmentsTable, ReportAttachmentRow, ReportAttachmentsCompanion>;

const char* ReportAttachmentsTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"report_attachments\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"event_id\" TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE, "
           "\"filename\" TEXT NOT NULL, "
           "\"content_type\" TEXT NOT NULL, "
           "\"bytes\" BLOB NOT NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString ReportAttachmentRow::toString() const {
    return ReportAttachmentsTable::rowText(*this);
}

QJsonObject ReportAttachmentRow::toJson() const {
    return ReportAttachmentsTable::rowJson(*this);
}

std::size_t ReportAttachmentRow::hash() const {
    return ReportAttachmentsTable::rowHash(*this);
}

ReportAttachmentsCompanion ReportAttachmentsCompanion::insert(QString eventId, QString filename,
                                                              QString contentType, QByteArray bytes,
                                                              std::int64_t createdAt) {
    ReportAttachmentsCompanion values;
    values.eventId = std::move(eventId);
    values.filename = std::move(filename);
    values.contentType = std::move(contentType);
    values.bytes = std::move(bytes);
    values.createdAt = createdAt;
    return values;
}

QString ReportAttachmentsCompanion::toString() const {
    return ReportAttachmentsTable::companionText(*this);
}

} // namespace faultwick

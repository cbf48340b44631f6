#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "report_attachments". Files attached to an event. Created with the others; nothing in
// the library writes or reads it.
struct ReportAttachmentRow {
    std::int64_t id = 0;
    QString eventId;
    QString filename;
    QString contentType;
    QByteArray bytes;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.filename, self.contentType, self.bytes,
                        self.createdAt);
    }
    bool operator==(const ReportAttachmentRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "report_attachments"; absent slots are not written.
struct ReportAttachmentsCompanion {
    Value<std::int64_t> id;
    Value<QString> eventId;
    Value<QString> filename;
    Value<QString> contentType;
    Value<QByteArray> bytes;
    Value<std::int64_t> createdAt;

    // The required values of an insert; the table has no optional value.
    static ReportAttachmentsCompanion insert(QString eventId, QString filename, QString contentType,
                                             QByteArray bytes, std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.filename, self.contentType, self.bytes,
                        self.createdAt);
    }
    bool operator==(const ReportAttachmentsCompanion&) const = default;
    QString toString() const;
};

class ReportAttachmentsTable
    : public TableBase<ReportAttachmentsTable, ReportAttachmentRow, ReportAttachmentsCompanion> {
public:
    static constexpr const char* tableName = "report_attachments";
    static constexpr const char* rowClassName = "ReportAttachmentRow";
    static constexpr const char* companionClassName = "ReportAttachmentsCompanion";
    static constexpr std::array<ColumnSpec, 6> columns{{
        {"id", "id", false},
        {"event_id", "eventId", true},
        {"filename", "filename", true},
        {"content_type", "contentType", true},
        {"bytes", "bytes", true},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<ReportAttachmentsTable, ReportAttachmentRow,
                                ReportAttachmentsCompanion>;

} // namespace faultwick

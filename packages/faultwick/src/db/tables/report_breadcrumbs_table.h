#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "report_breadcrumbs". One row per breadcrumb of an event, `seq` counting from 0 oldest
// first.
struct ReportBreadcrumbRow {
    std::int64_t id = 0;
    QString eventId;
    std::int64_t seq = 0;
    std::int64_t timestamp = 0;
    QString level;
    QString type;
    std::optional<QString> category;
    std::optional<QString> message;
    std::optional<QString> dataJson;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.seq, self.timestamp, self.level, self.type,
                        self.category, self.message, self.dataJson, self.createdAt);
    }
    bool operator==(const ReportBreadcrumbRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "report_breadcrumbs"; absent slots are not written.
struct ReportBreadcrumbsCompanion {
    Value<std::int64_t> id;
    Value<QString> eventId;
    Value<std::int64_t> seq;
    Value<std::int64_t> timestamp;
    Value<QString> level;
    Value<QString> type;
    Value<std::optional<QString>> category;
    Value<std::optional<QString>> message;
    Value<std::optional<QString>> dataJson;
    Value<std::int64_t> createdAt;

    // The required values of an insert; set `category`, `message`, `dataJson` afterwards when
    // needed.
    static ReportBreadcrumbsCompanion insert(QString eventId, std::int64_t seq,
                                             std::int64_t timestamp, QString level, QString type,
                                             std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.seq, self.timestamp, self.level, self.type,
                        self.category, self.message, self.dataJson, self.createdAt);
    }
    bool operator==(const ReportBreadcrumbsCompanion&) const = default;
    QString toString() const;
};

class ReportBreadcrumbsTable
    : public TableBase<ReportBreadcrumbsTable, ReportBreadcrumbRow, ReportBreadcrumbsCompanion> {
public:
    static constexpr const char* tableName = "report_breadcrumbs";
    static constexpr const char* rowClassName = "ReportBreadcrumbRow";
    static constexpr const char* companionClassName = "ReportBreadcrumbsCompanion";
    static constexpr std::array<ColumnSpec, 10> columns{{
        {"id", "id", false},
        {"event_id", "eventId", true},
        {"seq", "seq", true},
        {"timestamp", "timestamp", true},
        {"level", "level", true},
        {"type", "type", true},
        {"category", "category", false},
        {"message", "message", false},
        {"data_json", "dataJson", false},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<ReportBreadcrumbsTable, ReportBreadcrumbRow,
                                ReportBreadcrumbsCompanion>;

} // namespace faultwick

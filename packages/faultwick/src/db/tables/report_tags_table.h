#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "report_tags". One row per entry of an event's plain tag map (unique per event and key).
struct ReportTagRow {
    std::int64_t id = 0;
    QString eventId;
    QString key;
    QString value;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.key, self.value, self.createdAt);
    }
    bool operator==(const ReportTagRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "report_tags"; absent slots are not written.
struct ReportTagsCompanion {
    Value<std::int64_t> id;
    Value<QString> eventId;
    Value<QString> key;
    Value<QString> value;
    Value<std::int64_t> createdAt;

    // The required values of an insert; the table has no optional value.
    static ReportTagsCompanion insert(QString eventId, QString key, QString value,
                                      std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.key, self.value, self.createdAt);
    }
    bool operator==(const ReportTagsCompanion&) const = default;
    QString toString() const;
};

class ReportTagsTable : public TableBase<ReportTagsTable, ReportTagRow, ReportTagsCompanion> {
public:
    static constexpr const char* tableName = "report_tags";
    static constexpr const char* rowClassName = "ReportTagRow";
    static constexpr const char* companionClassName = "ReportTagsCompanion";
    static constexpr std::array<ColumnSpec, 5> columns{{
        {"id", "id", false},
        {"event_id", "eventId", true},
        {"key", "key", true},
        {"value", "value", true},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<ReportTagsTable, ReportTagRow, ReportTagsCompanion>;

} // namespace faultwick

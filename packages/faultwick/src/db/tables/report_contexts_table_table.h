#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "report_contexts". One row per context of an event (unique per event and kind);
// `data_json` is never NULL.
struct ReportContextRow {
    std::int64_t id = 0;
    QString eventId;
    QString kind;
    QString dataJson;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.kind, self.dataJson, self.createdAt);
    }
    bool operator==(const ReportContextRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "report_contexts"; absent slots are not written.
struct ReportContextsTableCompanion {
    Value<std::int64_t> id;
    Value<QString> eventId;
    Value<QString> kind;
    Value<QString> dataJson;
    Value<std::int64_t> createdAt;

    // The required values of an insert; the table has no optional value.
    static ReportContextsTableCompanion insert(QString eventId, QString kind, QString dataJson,
                                               std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.kind, self.dataJson, self.createdAt);
    }
    bool operator==(const ReportContextsTableCompanion&) const = default;
    QString toString() const;
};

class ReportContextsTableTable
    : public TableBase<ReportContextsTableTable, ReportContextRow, ReportContextsTableCompanion> {
public:
    static constexpr const char* tableName = "report_contexts";
    static constexpr const char* rowClassName = "ReportContextRow";
    static constexpr const char* companionClassName = "ReportContextsTableCompanion";
    static constexpr std::array<ColumnSpec, 5> columns{{
        {"id", "id", false},
        {"event_id", "eventId", true},
        {"kind", "kind", true},
        {"data_json", "dataJson", true},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<ReportContextsTableTable, ReportContextRow,
                                ReportContextsTableCompanion>;

} // namespace faultwick

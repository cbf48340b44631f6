#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "report_meta". The single row describing the store. `singleton` is the row id and must
// be 1, so a second row is refused; inserts leave it out.
struct ReportMetaRow {
    std::int64_t singleton = 0;
    std::int64_t schemaVersion = 0;
    QString installId;
    QString appSessionId;
    std::optional<QString> appVersion;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.singleton, self.schemaVersion, self.installId, self.appSessionId,
                        self.appVersion);
    }
    bool operator==(const ReportMetaRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "report_meta"; absent slots are not written.
struct ReportMetaCompanion {
    Value<std::int64_t> singleton;
    Value<std::int64_t> schemaVersion;
    Value<QString> installId;
    Value<QString> appSessionId;
    Value<std::optional<QString>> appVersion;

    // The required values of an insert; set `appVersion` afterwards when needed.
    static ReportMetaCompanion insert(std::int64_t schemaVersion, QString installId,
                                      QString appSessionId);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.singleton, self.schemaVersion, self.installId, self.appSessionId,
                        self.appVersion);
    }
    bool operator==(const ReportMetaCompanion&) const = default;
    QString toString() const;
};

class ReportMetaTable : public TableBase<ReportMetaTable, ReportMetaRow, ReportMetaCompanion> {
public:
    static constexpr const char* tableName = "report_meta";
    static constexpr const char* rowClassName = "ReportMetaRow";
    static constexpr const char* companionClassName = "ReportMetaCompanion";
    static constexpr std::array<ColumnSpec, 5> columns{{
        {"singleton", "singleton", false},
        {"schema_version", "schemaVersion", true},
        {"install_id", "installId", true},
        {"app_session_id", "appSessionId", true},
        {"app_version", "appVersion", false},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<ReportMetaTable, ReportMetaRow, ReportMetaCompanion>;

} // namespace faultwick

#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "report_user". The user of an event: at most one row per event (UNIQUE `event_id`).
struct ReportUserRow {
    std::int64_t id = 0;
    QString eventId;
    std::optional<QString> userId;
    std::optional<QString> username;
    std::optional<QString> email;
    std::optional<QString> ipAddress;
    std::optional<QString> dataJson;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.userId, self.username, self.email,
                        self.ipAddress, self.dataJson, self.createdAt);
    }
    bool operator==(const ReportUserRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "report_user"; absent slots are not written.
struct ReportUserTableCompanion {
    Value<std::int64_t> id;
    Value<QString> eventId;
    Value<std::optional<QString>> userId;
    Value<std::optional<QString>> username;
    Value<std::optional<QString>> email;
    Value<std::optional<QString>> ipAddress;
    Value<std::optional<QString>> dataJson;
    Value<std::int64_t> createdAt;

    // The required values of an insert; set `userId`, `username`, `email`, `ipAddress`, `dataJson`
    // afterwards when needed.
    static ReportUserTableCompanion insert(QString eventId, std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.userId, self.username, self.email,
                        self.ipAddress, self.dataJson, self.createdAt);
    }
    bool operator==(const ReportUserTableCompanion&) const = default;
    QString toString() const;
};

class ReportUserTableTable
    : public TableBase<ReportUserTableTable, ReportUserRow, ReportUserTableCompanion> {
public:
    static constexpr const char* tableName = "report_user";
    static constexpr const char* rowClassName = "ReportUserRow";
    static constexpr const char* companionClassName = "ReportUserTableCompanion";
    static constexpr std::array<ColumnSpec, 8> columns{{
        {"id", "id", false},
        {"event_id", "eventId", true},
        {"user_id", "userId", false},
        {"username", "username", false},
        {"email", "email", false},
        {"ip_address", "ipAddress", false},
        {"data_json", "dataJson", false},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<ReportUserTableTable, ReportUserRow, ReportUserTableCompanion>;

} // namespace faultwick

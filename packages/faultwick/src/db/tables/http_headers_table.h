#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "http_headers". One row per header value of a call's request or response side; `seq`
// orders the values of one side.
struct HttpHeaderRow {
    std::int64_t id = 0;
    QString callId;
    QString direction;
    QString name;
    QString value;
    std::int64_t seq = 0;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.callId, self.direction, self.name, self.value, self.seq,
                        self.createdAt);
    }
    bool operator==(const HttpHeaderRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "http_headers"; absent slots are not written.
struct HttpHeadersCompanion {
    Value<std::int64_t> id;
    Value<QString> callId;
    Value<QString> direction;
    Value<QString> name;
    Value<QString> value;
    Value<std::int64_t> seq;
    Value<std::int64_t> createdAt;

    // The required values of an insert; the table has no optional value.
    static HttpHeadersCompanion insert(QString callId, QString direction, QString name,
                                       QString value, std::int64_t seq, std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.callId, self.direction, self.name, self.value, self.seq,
                        self.createdAt);
    }
    bool operator==(const HttpHeadersCompanion&) const = default;
    QString toString() const;
};

class HttpHeadersTable : public TableBase<HttpHeadersTable, HttpHeaderRow, HttpHeadersCompanion> {
public:
    static constexpr const char* tableName = "http_headers";
    static constexpr const char* rowClassName = "HttpHeaderRow";
    static constexpr const char* companionClassName = "HttpHeadersCompanion";
    static constexpr std::array<ColumnSpec, 7> columns{{
        {"id", "id", false},
        {"call_id", "callId", true},
        {"direction", "direction", true},
        {"name", "name", true},
        {"value", "value", true},
        {"seq", "seq", true},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<HttpHeadersTable, HttpHeaderRow, HttpHeadersCompanion>;

} // namespace faultwick

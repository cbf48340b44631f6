#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "http_bodies". The captured body of a call's request or response: at most one per call
// and direction.
struct HttpBodyRow {
    std::int64_t id = 0;
    QString callId;
    QString direction;
    std::optional<QString> contentType;
    std::optional<QString> encoding;
    bool truncated = false;
    QByteArray bytes;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.callId, self.direction, self.contentType, self.encoding,
                        self.truncated, self.bytes, self.createdAt);
    }
    bool operator==(const HttpBodyRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "http_bodies"; absent slots are not written.
struct HttpBodiesCompanion {
    Value<std::int64_t> id;
    Value<QString> callId;
    Value<QString> direction;
    Value<std::optional<QString>> contentType;
    Value<std::optional<QString>> encoding;
    Value<bool> truncated;
    Value<QByteArray> bytes;
    Value<std::int64_t> createdAt;

    // The required values of an insert; set `contentType`, `encoding`, `truncated` afterwards when
    // needed.
    static HttpBodiesCompanion insert(QString callId, QString direction, QByteArray bytes,
                                      std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.callId, self.direction, self.contentType, self.encoding,
                        self.truncated, self.bytes, self.createdAt);
    }
    bool operator==(const HttpBodiesCompanion&) const = default;
    QString toString() const;
};

class HttpBodiesTable : public TableBase<HttpBodiesTable, HttpBodyRow, HttpBodiesCompanion> {
public:
    static constexpr const char* tableName = "http_bodies";
    static constexpr const char* rowClassName = "HttpBodyRow";
    static constexpr const char* companionClassName = "HttpBodiesCompanion";
    static constexpr std::array<ColumnSpec, 8> columns{{
        {"id", "id", false},
        {"call_id", "callId", true},
        {"direction", "direction", true},
        {"content_type", "contentType", false},
        {"encoding", "encoding", false},
        {"truncated", "truncated", false},
        {"bytes", "bytes", true},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<HttpBodiesTable, HttpBodyRow, HttpBodiesCompanion>;

} // namespace faultwick

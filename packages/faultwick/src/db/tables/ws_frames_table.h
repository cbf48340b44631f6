#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "ws_frames". One row per frame of a WebSocket connection; `seq` is unique within the
// connection.
struct WsFrameRow {
    std::int64_t id = 0;
    QString connectionId;
    std::int64_t seq = 0;
    QString direction;
    QString opcode;
    std::int64_t sentAt = 0;
    std::int64_t sizeBytes = 0;
    bool truncated = false;
    QByteArray bytes;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.connectionId, self.seq, self.direction, self.opcode,
                        self.sentAt, self.sizeBytes, self.truncated, self.bytes, self.createdAt);
    }
    bool operator==(const WsFrameRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "ws_frames"; absent slots are not written.
struct WsFramesCompanion {
    Value<std::int64_t> id;
    Value<QString> connectionId;
    Value<std::int64_t> seq;
    Value<QString> direction;
    Value<QString> opcode;
    Value<std::int64_t> sentAt;
    Value<std::int64_t> sizeBytes;
    Value<bool> truncated;
    Value<QByteArray> bytes;
    Value<std::int64_t> createdAt;

    // The required values of an insert; set `truncated` afterwards when needed.
    static WsFramesCompanion insert(QString connectionId, std::int64_t seq, QString direction,
                                    QString opcode, std::int64_t sentAt, std::int64_t sizeBytes,
                                    QByteArray bytes, std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.connectionId, self.seq, self.direction, self.opcode,
                        self.sentAt, self.sizeBytes, self.truncated, self.bytes, self.createdAt);
    }
    bool operator==(const WsFramesCompanion&) const = default;
    QString toString() const;
};

class WsFramesTable : public TableBase<WsFramesTable, WsFrameRow, WsFramesCompanion> {
public:
    static constexpr const char* tableName = "ws_frames";
    static constexpr const char* rowClassName = "WsFrameRow";
    static constexpr const char* companionClassName = "WsFramesCompanion";
    static constexpr std::array<ColumnSpec, 10> columns{{
        {"id", "id", false},
        {"connection_id", "connectionId", true},
        {"seq", "seq", true},
        {"direction", "direction", true},
        {"opcode", "opcode", true},
        {"sent_at", "sentAt", true},
        {"size_bytes", "sizeBytes", true},
        {"truncated", "truncated", false},
        {"bytes", "bytes", true},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<WsFramesTable, WsFrameRow, WsFramesCompanion>;

} // namespace faultwick

#include "db/tables/ws_frames_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<WsFramesTable, WsFrameRow, WsFramesCompanion>;

const char* WsFramesTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"ws_frames\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"connection_id\" TEXT NOT NULL REFERENCES ws_connections(connection_id) ON DELETE "
           "CASCADE, "
           "\"seq\" INTEGER NOT NULL, "
           "\"direction\" TEXT NOT NULL, "
           "\"opcode\" TEXT NOT NULL, "
           "\"sent_at\" INTEGER NOT NULL, "
           "\"size_bytes\" INTEGER NOT NULL, "
           "\"truncated\" INTEGER NOT NULL DEFAULT 0 CHECK (\"truncated\" IN (0, 1)), "
           "\"bytes\" BLOB NOT NULL, "
           "\"created_at\" INTEGER NOT NULL, "
           "UNIQUE (\"connection_id\", \"seq\"));";
}

QString WsFrameRow::toString() const {
    return WsFramesTable::rowText(*this);
}

QJsonObject WsFrameRow::toJson() const {
    return WsFramesTable::rowJson(*this);
}

std::size_t WsFrameRow::hash() const {
    return WsFramesTable::rowHash(*this);
}

WsFramesCompanion WsFramesCompanion::insert(QString connectionId, std::int64_t seq,
                                            QString direction, QString opcode, std::int64_t sentAt,
                                            std::int64_t sizeBytes, QByteArray bytes,
                                            std::int64_t createdAt) {
    WsFramesCompanion values;
    values.connectionId = std::move(connectionId);
    values.seq = seq;
    values.direction = std::move(direction);
    values.opcode = std::move(opcode);
    values.sentAt = sentAt;
    values.sizeBytes = sizeBytes;
    values.bytes = std::move(bytes);
    values.createdAt = createdAt;
    return values;
}

QString WsFramesCompanion::toString() const {
    return WsFramesTable::companionText(*this);
}

} // namespace faultwick

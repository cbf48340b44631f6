#include "db/tables/ws_connections_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<WsConnectionsTable, WsConnectionRow, WsConnectionsCompanion>;

const char* WsConnectionsTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"ws_connections\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"connection_id\" TEXT NOT NULL UNIQUE, "
           "\"client\" TEXT NOT NULL, "
           "\"scheme\" TEXT NOT NULL, "
           "\"host\" TEXT NOT NULL, "
           "\"port\" INTEGER NULL, "
           "\"path\" TEXT NOT NULL, "
           "\"query\" TEXT NULL, "
           "\"secure\" INTEGER NOT NULL CHECK (\"secure\" IN (0, 1)), "
           "\"subprotocols_requested\" TEXT NULL, "
           "\"subprotocol_negotiated\" TEXT NULL, "
           "\"opened_at\" INTEGER NOT NULL, "
           "\"handshake_completed_at\" INTEGER NULL, "
           "\"closed_at\" INTEGER NULL, "
           "\"duration_ms\" INTEGER NULL, "
           "\"close_code\" INTEGER NULL, "
           "\"close_reason\" TEXT NULL, "
           "\"frames_sent\" INTEGER NOT NULL DEFAULT 0, "
           "\"frames_received\" INTEGER NOT NULL DEFAULT 0, "
           "\"pings_sent\" INTEGER NOT NULL DEFAULT 0, "
           "\"pings_received\" INTEGER NOT NULL DEFAULT 0, "
           "\"bytes_sent\" INTEGER NOT NULL DEFAULT 0, "
           "\"bytes_received\" INTEGER NOT NULL DEFAULT 0, "
           "\"loading\" INTEGER NOT NULL DEFAULT 1 CHECK (\"loading\" IN (0, 1)), "
           "\"error_message\" TEXT NULL, "
           "\"error_stack\" TEXT NULL, "
           "\"linked_event_id\" TEXT REFERENCES report_events(event_id) ON DELETE SET NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString WsConnectionRow::toString() const {
    return WsConnectionsTable::rowText(*this);
}

QJsonObject WsConnectionRow::toJson() const {
    return WsConnectionsTable::rowJson(*this);
}

std::size_t WsConnectionRow::hash() const {
    return WsConnectionsTable::rowHash(*this);
}

WsConnectionsCompanion WsConnectionsCompanion::insert(QString connectionId, QString client,
                                                      QString scheme, QString host, QString path,
                                                      bool secure, std::int64_t openedAt,
                                                      std::int64_t createdAt) {
    WsConnectionsCompanion values;
    values.connectionId = std::move(connectionId);
    values.client = std::move(client);
    values.scheme = std::move(scheme);
    values.host = std::move(host);
    values.path = std::move(path);
    values.secure = secure;
    values.openedAt = openedAt;
    values.createdAt = createdAt;
    return values;
}

QString WsConnectionsCompanion::toString() const {
    return WsConnectionsTable::companionText(*this);
}

} // namespace faultwick

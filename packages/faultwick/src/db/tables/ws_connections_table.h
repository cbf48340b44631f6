#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "ws_connections". One row per captured WebSocket connection, found by its unique
// `connection_id`.
struct WsConnectionRow {
    std::int64_t id = 0;
    QString connectionId;
    QString client;
    QString scheme;
    QString host;
    std::optional<std::int64_t> port;
    QString path;
    std::optional<QString> query;
    bool secure = false;
    std::optional<QString> subprotocolsRequested;
    std::optional<QString> subprotocolNegotiated;
    std::int64_t openedAt = 0;
    std::optional<std::int64_t> handshakeCompletedAt;
    std::optional<std::int64_t> closedAt;
    std::optional<std::int64_t> durationMs;
    std::optional<std::int64_t> closeCode;
    std::optional<QString> closeReason;
    std::int64_t framesSent = 0;
    std::int64_t framesReceived = 0;
    std::int64_t pingsSent = 0;
    std::int64_t pingsReceived = 0;
    std::int64_t bytesSent = 0;
    std::int64_t bytesReceived = 0;
    bool loading = false;
    std::optional<QString> errorMessage;
    std::optional<QString> errorStack;
    std::optional<QString> linkedEventId;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.connectionId, self.client, self.scheme, self.host, self.port,
                        self.path, self.query, self.secure, self.subprotocolsRequested,
                        self.subprotocolNegotiated, self.openedAt, self.handshakeCompletedAt,
                        self.closedAt, self.durationMs, self.closeCode, self.closeReason,
                        self.framesSent, self.framesReceived, self.pingsSent, self.pingsReceived,
                        self.bytesSent, self.bytesReceived, self.loading, self.errorMessage,
                        self.errorStack, self.linkedEventId, self.createdAt);
    }
    bool operator==(const WsConnectionRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "ws_connections"; absent slots are not written.
struct WsConnectionsCompanion {
    Value<std::int64_t> id;
    Value<QString> connectionId;
    Value<QString> client;
    Value<QString> scheme;
    Value<QString> host;
    Value<std::optional<std::int64_t>> port;
    Value<QString> path;
    Value<std::optional<QString>> query;
    Value<bool> secure;
    Value<std::optional<QString>> subprotocolsRequested;
    Value<std::optional<QString>> subprotocolNegotiated;
    Value<std::int64_t> openedAt;
    Value<std::optional<std::int64_t>> handshakeCompletedAt;
    Value<std::optional<std::int64_t>> closedAt;
    Value<std::optional<std::int64_t>> durationMs;
    Value<std::optional<std::int64_t>> closeCode;
    Value<std::optional<QString>> closeReason;
    Value<std::int64_t> framesSent;
    Value<std::int64_t> framesReceived;
    Value<std::int64_t> pingsSent;
    Value<std::int64_t> pingsReceived;
    Value<std::int64_t> bytesSent;
    Value<std::int64_t> bytesReceived;
    Value<bool> loading;
    Value<std::optional<QString>> errorMessage;
    Value<std::optional<QString>> errorStack;
    Value<std::optional<QString>> linkedEventId;
    Value<std::int64_t> createdAt;

    // The required values of an insert; set `port`, `query`, `subprotocolsRequested`,
    // `subprotocolNegotiated`, `handshakeCompletedAt`, `closedAt`, `durationMs`, `closeCode`,
    // `closeReason`, `framesSent`, `framesReceived`, `pingsSent`, `pingsReceived`, `bytesSent`,
    // `bytesReceived`, `loading`, `errorMessage`, `errorStack`, `linkedEventId` afterwards when
    // needed.
    static WsConnectionsCompanion insert(QString connectionId, QString client, QString scheme,
                                         QString host, QString path, bool secure,
                                         std::int64_t openedAt, std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.connectionId, self.client, self.scheme, self.host, self.port,
                        self.path, self.query, self.secure, self.subprotocolsRequested,
                        self.subprotocolNegotiated, self.openedAt, self.handshakeCompletedAt,
                        self.closedAt, self.durationMs, self.closeCode, self.closeReason,
                        self.framesSent, self.framesReceived, self.pingsSent, self.pingsReceived,
                        self.bytesSent, self.bytesReceived, self.loading, self.errorMessage,
                        self.errorStack, self.linkedEventId, self.createdAt);
    }
    bool operator==(const WsConnectionsCompanion&) const = default;
    QString toString() const;
};

class WsConnectionsTable
    : public TableBase<WsConnectionsTable, WsConnectionRow, WsConnectionsCompanion> {
public:
    static constexpr const char* tableName = "ws_connections";
    static constexpr const char* rowClassName = "WsConnectionRow";
    static constexpr const char* companionClassName = "WsConnectionsCompanion";
    static constexpr std::array<ColumnSpec, 28> columns{{
        {"id", "id", false},
        {"connection_id", "connectionId", true},
        {"client", "client", true},
        {"scheme", "scheme", true},
        {"host", "host", true},
        {"port", "port", false},
        {"path", "path", true},
        {"query", "query", false},
        {"secure", "secure", true},
        {"subprotocols_requested", "subprotocolsRequested", false},
        {"subprotocol_negotiated", "subprotocolNegotiated", false},
        {"opened_at", "openedAt", true},
        {"handshake_completed_at", "handshakeCompletedAt", false},
        {"closed_at", "closedAt", false},
        {"duration_ms", "durationMs", false},
        {"close_code", "closeCode", false},
        {"close_reason", "closeReason", false},
        {"frames_sent", "framesSent", false},
        {"frames_received", "framesReceived", false},
        {"pings_sent", "pingsSent", false},
        {"pings_received", "pingsReceived", false},
        {"bytes_sent", "bytesSent", false},
        {"bytes_received", "bytesReceived", false},
        {"loading", "loading", false},
        {"error_message", "errorMessage", false},
        {"error_stack", "errorStack", false},
        {"linked_event_id", "linkedEventId", false},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<WsConnectionsTable, WsConnectionRow, WsConnectionsCompanion>;

} // namespace faultwick

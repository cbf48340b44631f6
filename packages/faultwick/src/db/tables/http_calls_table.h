#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "http_calls". One row per recorded HTTP call, found by its unique `call_id`.
struct HttpCallRow {
    std::int64_t id = 0;
    QString callId;
    QString client;
    QString method;
    QString scheme;
    QString host;
    std::optional<std::int64_t> port;
    QString path;
    std::optional<QString> query;
    bool secure = false;
    std::int64_t sentAt = 0;
    std::optional<std::int64_t> receivedAt;
    std::optional<std::int64_t> durationMs;
    std::optional<std::int64_t> statusCode;
    std::optional<QString> requestContentType;
    std::optional<QString> responseContentType;
    std::optional<std::int64_t> requestSize;
    std::optional<std::int64_t> responseSize;
    bool loading = false;
    std::optional<QString> errorMessage;
    std::optional<QString> errorStack;
    std::optional<QString> linkedEventId;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.callId, self.client, self.method, self.scheme, self.host,
                        self.port, self.path, self.query, self.secure, self.sentAt, self.receivedAt,
                        self.durationMs, self.statusCode, self.requestContentType,
                        self.responseContentType, self.requestSize, self.responseSize, self.loading,
                        self.errorMessage, self.errorStack, self.linkedEventId, self.createdAt);
    }
    bool operator==(const HttpCallRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "http_calls"; absent slots are not written.
struct HttpCallsCompanion {
    Value<std::int64_t> id;
    Value<QString> callId;
    Value<QString> client;
    Value<QString> method;
    Value<QString> scheme;
    Value<QString> host;
    Value<std::optional<std::int64_t>> port;
    Value<QString> path;
    Value<std::optional<QString>> query;
    Value<bool> secure;
    Value<std::int64_t> sentAt;
    Value<std::optional<std::int64_t>> receivedAt;
    Value<std::optional<std::int64_t>> durationMs;
    Value<std::optional<std::int64_t>> statusCode;
    Value<std::optional<QString>> requestContentType;
    Value<std::optional<QString>> responseContentType;
    Value<std::optional<std::int64_t>> requestSize;
    Value<std::optional<std::int64_t>> responseSize;
    Value<bool> loading;
    Value<std::optional<QString>> errorMessage;
    Value<std::optional<QString>> errorStack;
    Value<std::optional<QString>> linkedEventId;
    Value<std::int64_t> createdAt;

    // The required values of an insert; set `port`, `query`, `receivedAt`, `durationMs`,
    // `statusCode`, `requestContentType`, `responseContentType`, `requestSize`, `responseSize`,
    // `loading`, `errorMessage`, `errorStack`, `linkedEventId` afterwards when needed.
    static HttpCallsCompanion insert(QString callId, QString client, QString method, QString scheme,
                                     QString host, QString path, bool secure, std::int64_t sentAt,
                                     std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.callId, self.client, self.method, self.scheme, self.host,
                        self.port, self.path, self.query, self.secure, self.sentAt, self.receivedAt,
                        self.durationMs, self.statusCode, self.requestContentType,
                        self.responseContentType, self.requestSize, self.responseSize, self.loading,
                        self.errorMessage, self.errorStack, self.linkedEventId, self.createdAt);
    }
    bool operator==(const HttpCallsCompanion&) const = default;
    QString toString() const;
};

class HttpCallsTable : public TableBase<HttpCallsTable, HttpCallRow, HttpCallsCompanion> {
public:
    static constexpr const char* tableName = "http_calls";
    static constexpr const char* rowClassName = "HttpCallRow";
    static constexpr const char* companionClassName = "HttpCallsCompanion";
    static constexpr std::array<ColumnSpec, 23> columns{{
        {"id", "id", false},
        {"call_id", "callId", true},
        {"client", "client", true},
        {"method", "method", true},
        {"scheme", "scheme", true},
        {"host", "host", true},
        {"port", "port", false},
        {"path", "path", true},
        {"query", "query", false},
        {"secure", "secure", true},
        {"sent_at", "sentAt", true},
        {"received_at", "receivedAt", false},
        {"duration_ms", "durationMs", false},
        {"status_code", "statusCode", false},
        {"request_content_type", "requestContentType", false},
        {"response_content_type", "responseContentType", false},
        {"request_size", "requestSize", false},
        {"response_size", "responseSize", false},
        {"loading", "loading", false},
        {"error_message", "errorMessage", false},
        {"error_stack", "errorStack", false},
        {"linked_event_id", "linkedEventId", false},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<HttpCallsTable, HttpCallRow, HttpCallsCompanion>;

} // namespace faultwick

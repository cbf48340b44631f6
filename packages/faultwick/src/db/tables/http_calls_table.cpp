#include "db/tables/http_calls_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<HttpCallsTable, HttpCallRow, HttpCallsCompanion>;

const char* HttpCallsTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"http_calls\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"call_id\" TEXT NOT NULL UNIQUE, "
           "\"client\" TEXT NOT NULL, "
           "\"method\" TEXT NOT NULL, "
           "\"scheme\" TEXT NOT NULL, "
           "\"host\" TEXT NOT NULL, "
           "\"port\" INTEGER NULL, "
           "\"path\" TEXT NOT NULL, "
           "\"query\" TEXT NULL, "
           "\"secure\" INTEGER NOT NULL CHECK (\"secure\" IN (0, 1)), "
           "\"sent_at\" INTEGER NOT NULL, "
           "\"received_at\" INTEGER NULL, "
           "\"duration_ms\" INTEGER NULL, "
           "\"status_code\" INTEGER NULL, "
           "\"request_content_type\" TEXT NULL, "
           "\"response_content_type\" TEXT NULL, "
           "\"request_size\" INTEGER NULL, "
           "\"response_size\" INTEGER NULL, "
           "\"loading\" INTEGER NOT NULL DEFAULT 1 CHECK (\"loading\" IN (0, 1)), "
           "\"error_message\" TEXT NULL, "
           "\"error_stack\" TEXT NULL, "
           "\"linked_event_id\" TEXT REFERENCES report_events(event_id) ON DELETE SET NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString HttpCallRow::toString() const {
    return HttpCallsTable::rowText(*this);
}

QJsonObject HttpCallRow::toJson() const {
    return HttpCallsTable::rowJson(*this);
}

std::size_t HttpCallRow::hash() const {
    return HttpCallsTable::rowHash(*this);
}

HttpCallsCompanion HttpCallsCompanion::insert(QString callId, QString client, QString method,
                                              QString scheme, QString host, QString path,
                                              bool secure, std::int64_t sentAt,
                                              std::int64_t createdAt) {
    HttpCallsCompanion values;
    values.callId = std::move(callId);
    values.client = std::move(client);
    values.method = std::move(method);
    values.scheme = std::move(scheme);
    values.host = std::move(host);
    values.path = std::move(path);
    values.secure = secure;
    values.sentAt = sentAt;
    values.createdAt = createdAt;
    return values;
}

QString HttpCallsCompanion::toString() const {
    return HttpCallsTable::companionText(*this);
}

} // namespace faultwick

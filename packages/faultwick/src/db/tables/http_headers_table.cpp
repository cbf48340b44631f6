#include "db/tables/http_headers_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<HttpHeadersTable, HttpHeaderRow, HttpHeadersCompanion>;

const char* HttpHeadersTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"http_headers\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"call_id\" TEXT NOT NULL REFERENCES http_calls(call_id) ON DELETE CASCADE, "
           "\"direction\" TEXT NOT NULL, "
           "\"name\" TEXT NOT NULL, "
           "\"value\" TEXT NOT NULL, "
           "\"seq\" INTEGER NOT NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString HttpHeaderRow::toString() const {
    return HttpHeadersTable::rowText(*this);
}

QJsonObject HttpHeaderRow::toJson() const {
    return HttpHeadersTable::rowJson(*this);
}

std::size_t HttpHeaderRow::hash() const {
    return HttpHeadersTable::rowHash(*this);
}

HttpHeadersCompanion HttpHeadersCompanion::insert(QString callId, QString direction, QString name,
                                                  QString value, std::int64_t seq,
                                                  std::int64_t createdAt) {
    HttpHeadersCompanion values;
    values.callId = std::move(callId);
    values.direction = std::move(direction);
    values.name = std::move(name);
    values.value = std::move(value);
    values.seq = seq;
    values.createdAt = createdAt;
    return values;
}

QString HttpHeadersCompanion::toString() const {
    return HttpHeadersTable::companionText(*this);
}

} // namespace faultwick

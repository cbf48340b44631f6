#include "db/tables/http_bodies_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<HttpBodiesTable, HttpBodyRow, HttpBodiesCompanion>;

const char* HttpBodiesTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"http_bodies\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"call_id\" TEXT NOT NULL REFERENCES http_calls(call_id) ON DELETE CASCADE, "
           "\"direction\" TEXT NOT NULL, "
           "\"content_type\" TEXT NULL, "
           "\"encoding\" TEXT NULL, "
           "\"truncated\" INTEGER NOT NULL DEFAULT 0 CHECK (\"truncated\" IN (0, 1)), "
           "\"bytes\" BLOB NOT NULL, "
           "\"created_at\" INTEGER NOT NULL, "
           "UNIQUE (\"call_id\", \"direction\"));";
}

QString HttpBodyRow::toString() const {
    return HttpBodiesTable::rowText(*this);
}

QJsonObject HttpBodyRow::toJson() const {
    return HttpBodiesTable::rowJson(*this);
}

std::size_t HttpBodyRow::hash() const {
    return HttpBodiesTable::rowHash(*this);
}

HttpBodiesCompanion HttpBodiesCompanion::insert(QString callId, QString direction, QByteArray bytes,
                                                std::int64_t createdAt) {
    HttpBodiesCompanion values;
    values.callId = std::move(callId);
    values.direction = std::move(direction);
    values.bytes = std::move(bytes);
    values.createdAt = createdAt;
    return values;
}

QString HttpBodiesCompanion::toString() const {
    return HttpBodiesTable::companionText(*this);
}

} // namespace faultwick

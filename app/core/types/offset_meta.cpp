/*
 * Builds paging state from a reply, filling gaps from the request.
 */
#include "core/types/offset_meta.h"

#include "core/types/api_envelope.h"

#include <QJsonObject>

OffsetMeta OffsetMeta::from(const QJsonValue& body, qint64 requestedOffset, qint64 rowCount) {
    const QJsonObject m = ApiEnvelope::meta(body);
    OffsetMeta meta;
    meta.offset = ApiEnvelope::readInt(m.value(QLatin1String("offset"))).value_or(requestedOffset);
    // Without a total, the list ends with this page: offset 40 and 20 rows give 60, so hasMore()
    // is false.
    meta.total =
        ApiEnvelope::readInt(m.value(QLatin1String("total"))).value_or(meta.offset + rowCount);
    meta.limit = rowCount;
    return meta;
}

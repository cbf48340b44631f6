#pragma once

#include <QJsonValue>

// Paging state of an offset list. `limit` is the row count the caller took
// from this page; the reply's own limit does not count.
struct OffsetMeta {
    qint64 offset = 0;
    qint64 total = 0;
    qint64 limit = 0;

    static OffsetMeta from(const QJsonValue& body, qint64 requestedOffset, qint64 rowCount);

    bool hasMore() const { return limit > 0 && offset + limit < total; }

    bool operator==(const OffsetMeta&) const = default;
};

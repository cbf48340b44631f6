/*
 * Works out the paging state of a page-numbered reply, taking the caller's request and row count
 * where the reply gives no figure. Link information is consulted only when last_page is absent,
 * because hasNext, once set, overrides the page comparison in hasNextPage().
 */
#include "core/types/page_meta.h"

#include "core/types/api_envelope.h"

#include <QJsonObject>

PageMeta PageMeta::from(const QJsonValue& body, qint64 requestedPageSize, qint64 requestedPage,
                        qint64 fetched, bool probeNextPage) {
    const QJsonObject m = ApiEnvelope::meta(body);
    PageMeta meta;
    meta.currentPage =
        ApiEnvelope::readInt(m.value(QLatin1String("current_page"))).value_or(requestedPage);
    const auto lastPage = ApiEnvelope::readInt(m.value(QLatin1String("last_page")));
    if (lastPage) {
        meta.lastPage = *lastPage;
    } else {
        // When probing, page 3 with 20 of 20 rows gives lastPage 4; with 19 rows it stays 3.
        meta.lastPage =
            probeNextPage && fetched >= requestedPageSize ? meta.currentPage + 1 : meta.currentPage;
    }
    meta.perPage =
        ApiEnvelope::readInt(m.value(QLatin1String("per_page"))).value_or(requestedPageSize);
    meta.total = ApiEnvelope::readInt(m.value(QLatin1String("total"))).value_or(fetched);

    if (!lastPage) {
        const QJsonObject map = body.toObject();
        const QLatin1String nextUrl("next_page_url");
        if (body.isObject() && map.value(QLatin1String("links")).isObject()) {
            const QJsonValue next =
                map.value(QLatin1String("links")).toObject().value(QLatin1String("next"));
            // A links object without "next" counts as the end, just as a null one does.
            meta.hasNext = !(next.isNull() || next.isUndefined());
        } else if (body.isObject() && map.contains(nextUrl)) {
            meta.hasNext = !map.value(nextUrl).isNull();
        } else if (m.contains(nextUrl)) {
            meta.hasNext = !m.value(nextUrl).isNull();
        }
    }
    return meta;
}

/*
 * Cuts one page out of an indexed range, asking the callback only for that page's rows, and wraps
 * them with the page counters.
 */
#include "dev_paging.h"

#include <QJsonArray>

#include <algorithm>

QJsonObject devPageMeta(int page, int perPage, qsizetype total) {
    // Rounds up: 41 rows at 20 a page give (41 + 19) / 20 = 3.
    const qsizetype lastPage = std::max<qsizetype>(1, (total + perPage - 1) / perPage);
    return QJsonObject{
        {"current_page", page}, {"last_page", lastPage}, {"per_page", perPage}, {"total", total}};
}

QJsonObject devPage(int page, int perPage, qsizetype total,
                    const std::function<QJsonValue(qsizetype)>& row) {
    QJsonArray rows;
    // The last page is cut at `total`; a page past the end starts beyond `end`, so its "data" is
    // an empty array.
    const qsizetype end = std::min(total, qsizetype(page) * perPage);
    for (qsizetype i = qsizetype(page - 1) * perPage; i < end; ++i) {
        rows.append(row(i));
    }
    return QJsonObject{{"data", rows}, {"meta", devPageMeta(page, perPage, total)}};
}

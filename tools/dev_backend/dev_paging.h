#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <functional>

// The "meta" of page `page` (from 1) of `total` rows, `perPage` a page: "current_page",
// "last_page" (at least 1), "per_page" and "total".
QJsonObject devPageMeta(int page, int perPage, qsizetype total);

// Page `page` of `total` rows as the paged lists answer it: "data" holds what `row` gives for
// each index on the page, "meta" as devPageMeta.
QJsonObject devPage(int page, int perPage, qsizetype total,
                    const std::function<QJsonValue(qsizetype)>& row);

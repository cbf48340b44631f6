#pragma once

#include <QJsonValue>

#include <optional>

// Paging state of a page-numbered list.
struct PageMeta {
    qint64 currentPage = 1;
    qint64 lastPage = 1;
    qint64 perPage = 0;
    qint64 total = 0;
    // Explicit "there is a next page" from the reply's links; absent when the
    // reply gave last_page or no link information.
    std::optional<bool> hasNext;

    // The one rule every paged list uses.
    bool hasNextPage() const { return hasNext.has_value() ? *hasNext : currentPage < lastPage; }

    // `fetched` is the number of rows the caller took out of this reply. With
    // probeNextPage, a full page without paging figures means one more page may exist.
    static PageMeta from(const QJsonValue& body, qint64 requestedPageSize, qint64 requestedPage,
                         qint64 fetched, bool probeNextPage = false);

    bool operator==(const PageMeta&) const = default;
};

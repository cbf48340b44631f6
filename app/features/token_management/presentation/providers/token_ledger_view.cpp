/*
 * Decides which ledger rows match a filter and cuts a list of rows into pages. Paging does no
 * filtering, so the totals count whatever list is passed in.
 */
#include "features/token_management/presentation/providers/token_ledger_view.h"

#include <algorithm>

bool tokenRowMatches(const TokenTransaction& row, const PurchaseTokenFilter& filter,
                     std::optional<TokenTransactionType> tab) {
    if (tab && row.type != *tab) {
        return false;
    }
    const QString query = filter.query.trimmed();
    if (!query.isEmpty() && !row.description.contains(query, Qt::CaseInsensitive)) {
        return false;
    }
    if (filter.startDate && row.date < *filter.startDate) {
        return false;
    }
    if (filter.endDate && row.date > *filter.endDate) {
        return false;
    }
    return true;
}

TokenLedgerView TokenLedgerView::page(const QList<TokenTransaction>& rows, int page) {
    TokenLedgerView view;
    view.total = int(rows.size());
    // Rounds up: 13 rows give (13 + 5) / 6 = 3 pages. The 1 for an empty list keeps the clamp's
    // upper bound from falling below its lower one.
    view.totalPages = view.total == 0 ? 1 : (view.total + pageSize - 1) / pageSize;
    view.currentPage = std::clamp(page, 1, view.totalPages);
    const int start = (view.currentPage - 1) * pageSize;
    // On page 3 of 13 rows, start is 12 and end drops from 18 to 13, leaving one row.
    const int end = std::clamp(view.currentPage * pageSize, 0, view.total);
    if (start < view.total) {
        view.rows = rows.mid(start, end - start);
    }
    return view;
}

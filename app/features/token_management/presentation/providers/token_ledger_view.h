#pragma once

#include "features/token_management/domain/entities/token_transaction.h"
#include "features/token_management/presentation/providers/purchase_token_list_notifier.h"

#include <QList>

#include <optional>

// Whether the ledger shows a row: its tab, a case-insensitive trimmed query on the description
// and whole-day bounds, both inclusive.
bool tokenRowMatches(const TokenTransaction& row, const PurchaseTokenFilter& filter,
                     std::optional<TokenTransactionType> tab);

// One page of the filtered ledger.
struct TokenLedgerView {
    static constexpr int pageSize = 6;

    QList<TokenTransaction> rows;
    int total = 0;
    int totalPages = 1;
    int currentPage = 1;

    // The requested page is clamped to the pages there are; an empty ledger has one empty page.
    static TokenLedgerView page(const QList<TokenTransaction>& rows, int page);

    bool operator==(const TokenLedgerView&) const = default;
};

// What the ledger watches of the list state: draft edits are not part of it.
struct TokenLedgerQuery {
    PurchaseTokenFilter applied;
    std::optional<TokenTransactionType> tab;
    int page = 1;

    bool operator==(const TokenLedgerQuery&) const = default;
};

#pragma once

#include "core/types/page_meta.h"
#include "features/deposit/domain/entities/deposit_request.h"
#include "features/deposit/domain/entities/deposit_transaction.h"

#include <QList>

// One page of the ledger, rows in the server's order.
struct PaginatedDepositTransactions {
    QList<DepositTransaction> items;
    PageMeta meta;

    bool operator==(const PaginatedDepositTransactions&) const = default;
};

// One page of top-up requests, rows in the server's order.
struct PaginatedDepositRequests {
    QList<DepositRequest> items;
    PageMeta meta;

    bool operator==(const PaginatedDepositRequests&) const = default;
};

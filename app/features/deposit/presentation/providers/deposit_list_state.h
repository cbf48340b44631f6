#pragma once

#include "features/deposit/domain/entities/deposit_types.h"

#include <QDate>
#include <QString>

#include <optional>

// The ledger's search text and date range.
struct DepositFilter {
    QString query;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;

    bool isEmpty() const;
    // Queries compare trimmed.
    bool operator==(const DepositFilter& other) const;
};

// The ledger's filter being edited, the one in force, the tab (absent: "All") and the page.
struct DepositListState {
    DepositFilter draft;
    DepositFilter applied;
    std::optional<DepositTransactionType> tab;
    int page = 1;

    bool canSearch() const { return !draft.isEmpty() && !(draft == applied); }
    bool canReset() const { return !applied.isEmpty(); }
    bool operator==(const DepositListState&) const = default;
};

// What the ledger shows: draft edits are not part of it, so they never reload it.
struct DepositLedgerQuery {
    DepositFilter applied;
    std::optional<DepositTransactionType> tab;
    int page = 1;

    bool operator==(const DepositLedgerQuery&) const = default;
};

// The requests side sheet's page and status.
struct DepositRequestsQuery {
    int page = 1;
    DepositRequestStatus status = DepositRequestStatus::pendingVerification;

    bool operator==(const DepositRequestsQuery&) const = default;
};

#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"

#include <QList>

// The card list as the server answered it.
struct ExpenseApproverTable {
    // In the order of the reply.
    QList<ExpenseApproverRow> rows;
    ExpenseResolutionMode mode = ExpenseResolutionMode::ladder;

    bool operator==(const ExpenseApproverTable&) const = default;
};

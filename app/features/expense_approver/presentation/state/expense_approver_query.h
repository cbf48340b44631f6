#pragma once

#include "features/expense_approver/domain/entities/expense_approver_enums.h"

#include <QString>

#include <optional>

// What the card list shows: the tab, the search as typed and the approver filter.
struct ExpenseApproverQuery {
    ExpenseApproverStatus status = ExpenseApproverStatus::active;
    // Trimmed only when sent.
    QString search;
    // A position's or person's id.
    std::optional<QString> approverId;

    struct Changes {
        std::optional<ExpenseApproverStatus> status;
        std::optional<QString> search;
        std::optional<QString> approverId;
        // Drops the approver filter whatever `approverId` says.
        bool clearApprover = false;
    };
    ExpenseApproverQuery copyWith(const Changes& changes) const;

    // A blank search does not narrow.
    bool isNarrowed() const;

    bool operator==(const ExpenseApproverQuery&) const = default;
};

// The archive or restore run of the page.
struct ExpenseApproverActionState {
    // The card whose request is running.
    std::optional<QString> busyId;
    // Until the page has shown them.
    std::optional<QString> error;
    bool success = false;

    bool operator==(const ExpenseApproverActionState&) const = default;
};

#pragma once

#include "features/expense_approver/domain/entities/expense_approver_draft.h"

#include <QString>

#include <optional>

// The card form: the draft, where it started, the in-progress answer and the save.
struct ExpenseApproverFormState {
    ExpenseApproverDraft draft;
    // The card's draft when editing; none for a new card. Never changes.
    std::optional<ExpenseApproverDraft> initial;
    ApplyToPending applyToPending = ApplyToPending::recompute;
    bool isSubmitting = false;
    // Until the sheet has shown it.
    std::optional<QString> error;
    bool saved = false;

    struct Changes {
        std::optional<ExpenseApproverDraft> draft;
        std::optional<ApplyToPending> applyToPending;
        std::optional<bool> isSubmitting;
        std::optional<QString> error;
        bool clearError = false;
        std::optional<bool> saved;
    };
    ExpenseApproverFormState copyWith(const Changes& changes) const;

    // A new card always counts as changed.
    bool hasChanges() const;
    // At least one approver, one department and an amount above 0.
    bool canSubmit() const;

    bool operator==(const ExpenseApproverFormState&) const = default;
};

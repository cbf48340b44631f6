#pragma once

#include "features/expense_approver/presentation/form/expense_approver_form_notifier.h"
#include "framework/state/notifier_provider.h"

#include <optional>

// The form of one card, or of a new card (none); goes with its sheet unless a save runs.
extern const NotifierProviderFamily<ExpenseApproverFormNotifier, std::optional<ExpenseApproverRow>>
    expenseApproverFormProvider;

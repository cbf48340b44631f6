/*
 * Defines the auto-disposed family of form notifiers, keyed by the optional card.
 */
#include "features/expense_approver/presentation/expense_approver_form_providers.h"

const NotifierProviderFamily<ExpenseApproverFormNotifier, std::optional<ExpenseApproverRow>>
    expenseApproverFormProvider({.name = "expenseApproverForm", .autoDispose = true});

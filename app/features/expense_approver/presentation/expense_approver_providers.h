#pragma once

#include "core/types/result.h"
#include "features/expense_approver/presentation/providers/expense_approver_action_notifier.h"
#include "features/expense_approver/presentation/providers/expense_approver_cards_notifier.h"
#include "features/expense_approver/presentation/providers/expense_approver_departments_notifier.h"
#include "features/expense_approver/presentation/providers/expense_approver_positions_notifier.h"
#include "features/expense_approver/presentation/providers/expense_approver_query_notifier.h"
#include "features/expense_approver/presentation/providers/expense_change_log_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/async_value.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QHash>
#include <QList>

#include <memory>

class ExpensesApproverRepository;
struct CompanyMember;

// Kept for the session; needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<ExpensesApproverRepository>>
    expensesApproverRepositoryProvider;

// All of the following go with the last screen that watches them.
extern const NotifierProvider<ExpenseApproverQueryNotifier> expenseApproverQueryProvider;
extern const AsyncNotifierProvider<ExpenseApproverCardsNotifier> expenseApproverCardsProvider;
extern const NotifierProvider<ExpenseApproverActionNotifier> expenseApproverActionProvider;
extern const AsyncNotifierProvider<ExpenseApproverPositionsNotifier>
    expenseApproverPositionsProvider;
// The company roster as options.
extern const Provider<AsyncValue<QList<ExpenseApproverOption>>> expenseApproverPersonsProvider;
extern const AsyncNotifierProvider<ExpenseApproverDepartmentsNotifier>
    expenseApproverDepartmentsProvider;
// The positions, then the persons, loaded so far; never fails.
extern const Provider<QList<ExpenseApproverOption>> expenseApproverFilterOptionsProvider;
// The loaded roster by member id; empty while it loads or after it failed.
extern const Provider<QHash<QString, CompanyMember>> expenseCardMembersByIdProvider;
// Keyed by the card, compared by value.
extern const AsyncNotifierProviderFamily<ExpenseChangeLogNotifier, ExpenseApproverRow>
    expenseChangeLogProvider;

/*
 * Wires up the feature's state: the repository over the shared API service, the notifiers, and
 * three providers derived from other state. The persons list and the map of members both come from
 * the company roster, and the filter options join the positions with the persons. Loading and
 * failure stay visible in the persons list, while the filter options and the map reduce them to
 * missing entries. Derived values are rebuilt whole when something they watch changes.
 */
#include "features/expense_approver/presentation/expense_approver_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/expense_approver/data/datasources/expenses_approver_remote_datasource.h"
#include "features/expense_approver/data/repositories/expenses_approver_repository_impl.h"
#include "features/member/presentation/member_providers.h"
#include "shared/env.h"

const Provider<std::shared_ptr<ExpensesApproverRepository>> expensesApproverRepositoryProvider(
    [](Ref&) -> std::shared_ptr<ExpensesApproverRepository> {
        Env::defaultUrl();
        return std::make_shared<ExpensesApproverRepositoryImpl>(
            std::make_shared<ExpensesApproverRemoteDatasource>(BaseAPIService::shared()));
    },
    {.name = "expensesApproverRepository"});

const NotifierProvider<ExpenseApproverQueryNotifier>
    expenseApproverQueryProvider({.name = "expenseApproverQuery", .autoDispose = true});

const AsyncNotifierProvider<ExpenseApproverCardsNotifier>
    expenseApproverCardsProvider({.name = "expenseApproverCards", .autoDispose = true});

const NotifierProvider<ExpenseApproverActionNotifier>
    expenseApproverActionProvider({.name = "expenseApproverAction", .autoDispose = true});

const AsyncNotifierProvider<ExpenseApproverPositionsNotifier>
    expenseApproverPositionsProvider({.name = "expenseApproverPositions", .autoDispose = true});

const Provider<AsyncValue<QList<ExpenseApproverOption>>> expenseApproverPersonsProvider(
    [](Ref& ref) {
        const AsyncValue<QList<CompanyMember>> roster =
            ref.watch(companySelectMembersProvider).state();
        const auto toOptions = [](const QList<CompanyMember>& members) {
            QList<ExpenseApproverOption> options;
            options.reserve(members.size());
            for (const CompanyMember& member : members) {
                options.append({member.id, member.name, member.email});
            }
            return options;
        };
        // Tested before the value: a roster that carries both an error and an earlier value is
        // reported as failed.
        if (roster.hasError()) {
            return AsyncValue<QList<ExpenseApproverOption>>::error(roster.error().message,
                                                                   roster.error().exception);
        }
        // Neither an error nor a value yet, so there is nothing to convert.
        if (!roster.hasValue()) {
            return AsyncValue<QList<ExpenseApproverOption>>::loading();
        }
        AsyncValue<QList<ExpenseApproverOption>> options =
            AsyncValue<QList<ExpenseApproverOption>>::data(toOptions(roster.value()));
        // A roster that is loading again but still has a value gives converted options that are
        // marked as loading too.
        return roster.isLoading() ? options.toLoading() : options;
    },
    {.name = "expenseApproverPersons", .autoDispose = true});

const AsyncNotifierProvider<ExpenseApproverDepartmentsNotifier>
    expenseApproverDepartmentsProvider({.name = "expenseApproverDepartments", .autoDispose = true});

const Provider<QList<ExpenseApproverOption>> expenseApproverFilterOptionsProvider(
    [](Ref& ref) {
        // With 4 positions loaded and the persons still on their way the list has 4 entries; when
        // 10 persons arrive it is rebuilt with 14, the positions first.
        QList<ExpenseApproverOption> options;
        const AsyncValue<QList<ExpenseApproverOption>>& positions =
            ref.watch(expenseApproverPositionsProvider).state();
        // A failed source is left out even if it still holds an older value; the other source is
        // added regardless.
        if (positions.hasValue() && !positions.hasError()) {
            options.append(positions.value());
        }
        // A plain provider is watched for its value directly, whereas the positions come from a
        // notifier whose state() has to be read.
        const AsyncValue<QList<ExpenseApproverOption>>& persons =
            ref.watch(expenseApproverPersonsProvider);
        if (persons.hasValue() && !persons.hasError()) {
            options.append(persons.value());
        }
        return options;
    },
    {.name = "expenseApproverFilterOptions", .autoDispose = true});

const Provider<QHash<QString, CompanyMember>> expenseCardMembersByIdProvider(
    [](Ref& ref) {
        QHash<QString, CompanyMember> byId;
        const AsyncValue<QList<CompanyMember>>& roster =
            ref.watch(companySelectMembersProvider).state();
        if (roster.hasValue() && !roster.hasError()) {
            for (const CompanyMember& member : roster.value()) {
                // Inserting replaces an existing entry, so of two members with the same id the
                // later one stays.
                byId.insert(member.id, member);
            }
        }
        return byId;
    },
    {.name = "expenseCardMembersById", .autoDispose = true});

// The key is the whole row, not its id: a card whose amount went from 500 to 700 is a different
// key and gets its own notifier.
const AsyncNotifierProviderFamily<ExpenseChangeLogNotifier, ExpenseApproverRow>
    expenseChangeLogProvider({.name = "expenseChangeLog", .autoDispose = true});

/*
 * Turns the current company's active departments into options for the form's department picker.
 * The repository's answer is awaited and copied in order, and a failed answer throws instead of
 * giving an empty list.
 */
#include "features/expense_approver/presentation/providers/expense_approver_departments_notifier.h"

#include "features/company/presentation/current_company_providers.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "features/organization_chart/domain/repositories/organization_repository.h"
#include "features/organization_chart/presentation/organization_providers.h"

QCoro::Task<QList<ExpenseApproverOption>> ExpenseApproverDepartmentsNotifier::build(Ref& ref) {
    // The value is not used; watching it makes a company switch load the departments again.
    ref.watch(currentCompanyProvider);
    const std::shared_ptr<OrganizationRepository> repository =
        ref.watch(organizationRepositoryProvider);
    QCoro::Task<Result<QList<Department>>> loading = repository->getActiveDepartments();
    const Result<QList<Department>> result = co_await loading;
    QList<ExpenseApproverOption> options;
    for (const Department& department : result.valueOrThrow()) {
        // Departments leave the option's last member empty.
        options.append({department.id, department.name, std::nullopt});
    }
    co_return options;
}

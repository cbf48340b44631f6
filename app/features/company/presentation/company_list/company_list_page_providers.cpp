/*
 * Declares the providers behind the company list page and performs the filtered fetch. The
 * filter's params() value picks a family member, and that member's build sends the request once.
 * Watching the token and the repository makes a change of either run the build again.
 */
#include "features/company/presentation/company_list/company_list_page_providers.h"

#include "core/types/api_message_exception.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/data/company_repository.h"
#include "features/company/presentation/company_providers.h"

#include "framework/state/provider.h"
#include "framework/state/ref.h"

namespace {

// Only a changed token refetches, not every session change.
const Provider<QString> sessionTokenProvider(
    [](Ref& ref) { return ref.watch(sessionProvider).state().token.value_or(QString()); },
    {.name = "companyListSessionToken", .autoDispose = true});

} // namespace

const NotifierProvider<CompanyListFilterNotifier>
    companyListFilterProvider({.name = "companyListFilter", .autoDispose = true});

const AsyncNotifierProviderFamily<FilteredCompanyListNotifier, CompanyFilterParams>
    filteredCompanyListProvider({.name = "filteredCompanyList", .autoDispose = true});

QCoro::Task<QList<Company>> FilteredCompanyListNotifier::build(Ref& ref) {
    // Both watches come before the co_await. Without a token the build ends here with an empty
    // list, and no request is sent.
    const QString token = ref.watch(sessionTokenProvider);
    if (token.isEmpty()) {
        co_return QList<Company>{};
    }
    const std::shared_ptr<CompanyRepository> repository = ref.watch(companyRepositoryProvider);
    auto task = repository->getCompanies(
        CompanyListQuery{params_.search, params_.startDate, params_.endDate});
    const Result<QList<Company>> result = co_await std::move(task);
    if (const Failure* failure = result.failure()) {
        // Throwing is what puts the member into its error state, whose message the page displays.
        throw ApiMessageException(failure->message);
    }
    co_return result.success()->data;
}

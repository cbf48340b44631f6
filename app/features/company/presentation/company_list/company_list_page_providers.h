#pragma once

#include "features/company/domain/company.h"
#include "features/company/presentation/company_list/company_list_filter_notifier.h"
#include "features/company/presentation/company_list/company_list_filter_state.h"

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"

#include <QList>

// One filtered fetch of the user's companies, separate from the session's list. Empty
// without a session token; a refused fetch fails with an ApiMessageException.
class FilteredCompanyListNotifier : public AsyncNotifier<QList<Company>> {
public:
    explicit FilteredCompanyListNotifier(CompanyFilterParams params) : params_(std::move(params)) {}

protected:
    QCoro::Task<QList<Company>> build(Ref& ref) override;

private:
    CompanyFilterParams params_;
};

// Auto-dispose: leaving the page forgets the filter.
extern const NotifierProvider<CompanyListFilterNotifier> companyListFilterProvider;

// Auto-dispose family: only the member for the page's current key stays alive.
extern const AsyncNotifierProviderFamily<FilteredCompanyListNotifier, CompanyFilterParams>
    filteredCompanyListProvider;

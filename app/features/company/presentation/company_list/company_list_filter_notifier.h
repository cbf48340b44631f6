#pragma once

#include "features/company/presentation/company_list/company_list_filter_state.h"

#include "framework/state/notifier.h"

#include <memory>

class Debouncer;

// The company list page's filter. The search is debounced (400 ms) and trimmed; dates
// apply at once. Equal states are not reported, so an unchanged filter never refetches.
class CompanyListFilterNotifier : public Notifier<CompanyListFilterState> {
public:
    CompanyListFilterNotifier();
    ~CompanyListFilterNotifier() override;

    void setSearch(const QString& text);
    void setStartDate(std::optional<QDate> date);
    void setEndDate(std::optional<QDate> date);
    void reset();

    static constexpr int kSearchDebounceMs = 400;

protected:
    CompanyListFilterState build(Ref& ref) override;

private:
    std::unique_ptr<Debouncer> debouncer_;
};

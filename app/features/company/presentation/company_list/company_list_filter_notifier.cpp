/*
 * Holds the company list's filter and changes it through copies of the state, so a new search
 * keeps the dates and a new date keeps the search.
 */
#include "features/company/presentation/company_list/company_list_filter_notifier.h"

#include "utils/common/debouncer.h"

#include "framework/state/ref.h"

#include <chrono>

CompanyListFilterNotifier::CompanyListFilterNotifier() = default;
CompanyListFilterNotifier::~CompanyListFilterNotifier() = default;

CompanyListFilterState CompanyListFilterNotifier::build(Ref& ref) {
    debouncer_ =
        std::make_unique<Debouncer>(std::chrono::milliseconds(kSearchDebounceMs), ref.timeSource());
    ref.onDispose([this] { debouncer_->dispose(); });
    return {};
}

void CompanyListFilterNotifier::setSearch(const QString& text) {
    debouncer_->run([this, text] {
        const QString trimmed = text.trimmed();
        // Checked when the delay has run out, not at the keystroke: the notifier may be gone by
        // then, and text differing only in outer spaces changes nothing.
        if (mounted() && trimmed != state().search) {
            setState(state().copyWith({.search = trimmed}));
        }
    });
}

void CompanyListFilterNotifier::setStartDate(std::optional<QDate> date) {
    // An empty optional means "no change" to copyWith, so removing a date needs the flag.
    setState(state().copyWith({.startDate = date, .clearStartDate = !date}));
}

void CompanyListFilterNotifier::setEndDate(std::optional<QDate> date) {
    setState(state().copyWith({.endDate = date, .clearEndDate = !date}));
}

void CompanyListFilterNotifier::reset() {
    debouncer_->dispose();
    setState({});
}

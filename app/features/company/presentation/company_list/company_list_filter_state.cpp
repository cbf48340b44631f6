/*
 * Derives new filter states from old ones and turns a state into the key under which a filtered
 * list is requested.
 */
#include "features/company/presentation/company_list/company_list_filter_state.h"

#include "utils/common/apply_change.h"
#include "utils/format/util_date_time_parser.h"

#include <QDateTime>

namespace {

std::optional<QString> apiDate(const std::optional<QDate>& date) {
    if (!date) {
        return std::nullopt;
    }
    // The date as picked: no zone conversion may move it to another day.
    return UtilDateTimeParser::formatDateOnlyForApi(QDateTime(*date, QTime(0, 0)));
}

} // namespace

size_t qHash(const CompanyFilterParams& params, size_t seed) {
    // The search adds a presence flag, so absent and empty hash differently. Absent and empty
    // dates hash alike, which is allowed because operator== still separates them.
    return qHashMulti(seed, params.search.value_or(QString()), params.search.has_value(),
                      params.startDate.value_or(QString()), params.endDate.value_or(QString()));
}

CompanyListFilterState CompanyListFilterState::copyWith(const Changes& changes) const {
    CompanyListFilterState next = *this;
    applyChange(next.search, changes.search);
    applyChange(next.startDate, changes.startDate, changes.clearStartDate);
    applyChange(next.endDate, changes.endDate, changes.clearEndDate);
    return next;
}

CompanyFilterParams CompanyListFilterState::params() const {
    // An empty search becomes absent, so a cleared field yields the same key as an untouched
    // filter.
    return {search.isEmpty() ? std::nullopt : std::optional<QString>(search), apiDate(startDate),
            apiDate(endDate)};
}

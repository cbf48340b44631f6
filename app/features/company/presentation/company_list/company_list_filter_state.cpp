#include "features/company/presentation/company_list/company_list_filter_state.h"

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
    return qHashMulti(seed, params.search.value_or(QString()), params.search.has_value(),
                      params.startDate.value_or(QString()), params.endDate.value_or(QString()));
}

CompanyListFilterState CompanyListFilterState::copyWith(const Changes& changes) const {
    CompanyListFilterState next = *this;
    if (changes.search) {
        next.search = *changes.search;
    }
    if (changes.clearStartDate) {
        next.startDate.reset();
    } else if (changes.startDate) {
        next.startDate = changes.startDate;
    }
    if (changes.clearEndDate) {
        next.endDate.reset();
    } else if (changes.endDate) {
        next.endDate = changes.endDate;
    }
    return next;
}

CompanyFilterParams CompanyListFilterState::params() const {
    return {search.isEmpty() ? std::nullopt : std::optional<QString>(search), apiDate(startDate),
            apiDate(endDate)};
}

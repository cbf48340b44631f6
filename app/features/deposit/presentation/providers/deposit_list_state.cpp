/*
 * Decides whether a filter is blank and whether two filters match, so a query of only spaces
 * counts as none.
 */
#include "features/deposit/presentation/providers/deposit_list_state.h"

bool DepositFilter::isEmpty() const {
    return query.trimmed().isEmpty() && !startDate && !endDate;
}

bool DepositFilter::operator==(const DepositFilter& other) const {
    return query.trimmed() == other.query.trimmed() && startDate == other.startDate &&
           endDate == other.endDate;
}

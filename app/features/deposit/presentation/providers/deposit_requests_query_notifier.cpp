/*
 * Replaces the requests query only when the chosen value differs; a new status on page 3 goes back
 * to page 1.
 */
#include "features/deposit/presentation/providers/deposit_requests_query_notifier.h"

void DepositRequestsQueryNotifier::selectStatus(DepositRequestStatus status) {
    if (status != state().status) {
        setState({.page = 1, .status = status});
    }
}

void DepositRequestsQueryNotifier::selectPage(int page) {
    if (page != state().page) {
        setState({.page = page, .status = state().status});
    }
}

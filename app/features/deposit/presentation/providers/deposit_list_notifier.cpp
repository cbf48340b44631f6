/*
 * Changes the ledger's filter state by copying it, editing the copy and storing it whole. Edits
 * touch only the draft until search applies it. A new filter or tab returns to page 1, since the
 * old page may not exist in the new result.
 */
#include "features/deposit/presentation/providers/deposit_list_notifier.h"

void DepositListNotifier::editQuery(const QString& text) {
    DepositListState next = state();
    next.draft.query = text;
    setState(std::move(next));
}

void DepositListNotifier::editStartDate(std::optional<QDate> date) {
    DepositListState next = state();
    // Equal dates stay, as a range of one day.
    if (date && next.draft.endDate && *date > *next.draft.endDate) {
        next.draft.endDate.reset();
    }
    next.draft.startDate = date;
    setState(std::move(next));
}

void DepositListNotifier::editEndDate(std::optional<QDate> date) {
    DepositListState next = state();
    next.draft.endDate = date;
    setState(std::move(next));
}

void DepositListNotifier::search() {
    if (!state().canSearch()) {
        return;
    }
    DepositListState next = state();
    next.applied = next.draft;
    next.page = 1;
    setState(std::move(next));
}

void DepositListNotifier::reset() {
    DepositListState next = state();
    next.draft = {};
    next.applied = {};
    next.page = 1;
    setState(std::move(next));
}

void DepositListNotifier::selectTab(std::optional<DepositTransactionType> tab) {
    // Choosing the current tab again keeps the page, so page 3 does not jump back to 1.
    if (tab == state().tab) {
        return;
    }
    DepositListState next = state();
    next.tab = tab;
    next.page = 1;
    setState(std::move(next));
}

void DepositListNotifier::selectPage(int page) {
    if (page == state().page) {
        return;
    }
    DepositListState next = state();
    next.page = page;
    setState(std::move(next));
}

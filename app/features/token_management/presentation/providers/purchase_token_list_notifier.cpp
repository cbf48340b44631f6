/*
 * Holds the ledger's filter choices and moves them from draft to applied. Text and date edits go
 * through copyWith into the draft; search then copies the draft over the applied filter. Changes
 * that can alter the set of rows also return to page 1, because the old page number belonged to
 * the previous rows.
 */
#include "features/token_management/presentation/providers/purchase_token_list_notifier.h"

#include <QHashFunctions>

bool PurchaseTokenFilter::isEmpty() const {
    return query.trimmed().isEmpty() && !startDate && !endDate;
}

bool PurchaseTokenFilter::operator==(const PurchaseTokenFilter& other) const {
    return query.trimmed() == other.query.trimmed() && startDate == other.startDate &&
           endDate == other.endDate;
}

// An empty optional means "keep the field", so it can't express removal; the clear flags do that.
// An empty string still counts as a given query and replaces the old one.
PurchaseTokenFilter PurchaseTokenFilter::copyWith(std::optional<QString> newQuery,
                                                  std::optional<QDate> newStart,
                                                  std::optional<QDate> newEnd, bool clearStartDate,
                                                  bool clearEndDate) const {
    PurchaseTokenFilter next = *this;
    if (newQuery) {
        next.query = *newQuery;
    }
    if (clearStartDate) {
        next.startDate.reset();
    } else if (newStart) {
        next.startDate = newStart;
    }
    if (clearEndDate) {
        next.endDate.reset();
    } else if (newEnd) {
        next.endDate = newEnd;
    }
    return next;
}

size_t qHash(const PurchaseTokenFilter& filter, size_t seed) noexcept {
    // Must stay in step with operator==: trimming here gives " ab" and "ab" the same hash, as
    // equal keys need.
    return qHashMulti(seed, filter.query.trimmed(), filter.startDate.value_or(QDate()),
                      filter.endDate.value_or(QDate()));
}

void PurchaseTokenListNotifier::editQuery(const QString& text) {
    PurchaseTokenListState next = state();
    next.draft = next.draft.copyWith(text);
    setState(std::move(next));
}

void PurchaseTokenListNotifier::editStartDate(std::optional<QDate> date) {
    PurchaseTokenListState next = state();
    if (!date) {
        next.draft = next.draft.copyWith({}, {}, {}, true);
    } else if (next.draft.endDate && *date > *next.draft.endDate) {
        // With an end of 10 May, a start of 12 May drops the end, while a start of 10 May keeps it
        // as a one-day range.
        next.draft = next.draft.copyWith({}, date, {}, false, true);
    } else {
        next.draft = next.draft.copyWith({}, date);
    }
    setState(std::move(next));
}

void PurchaseTokenListNotifier::editEndDate(std::optional<QDate> date) {
    PurchaseTokenListState next = state();
    next.draft =
        date ? next.draft.copyWith({}, {}, date) : next.draft.copyWith({}, {}, {}, false, true);
    setState(std::move(next));
}

void PurchaseTokenListNotifier::search() {
    // Also stops a repeat of the filter already in force, which would otherwise send the user back
    // to page 1.
    if (!state().canSearch()) {
        return;
    }
    PurchaseTokenListState next = state();
    next.applied = next.draft;
    next.page = 1;
    setState(std::move(next));
}

void PurchaseTokenListNotifier::reset() {
    PurchaseTokenListState next = state();
    next.draft = {};
    next.applied = {};
    next.page = 1;
    setState(std::move(next));
}

void PurchaseTokenListNotifier::selectTab(std::optional<TokenTransactionType> tab) {
    if (tab == state().tab) {
        return;
    }
    PurchaseTokenListState next = state();
    next.tab = tab;
    next.page = 1;
    setState(std::move(next));
}

// The number is stored without a range check, since this state holds no row count;
// TokenLedgerView::page clamps the page it is given.
void PurchaseTokenListNotifier::selectPage(int page) {
    if (page == state().page) {
        return;
    }
    PurchaseTokenListState next = state();
    next.page = page;
    setState(std::move(next));
}

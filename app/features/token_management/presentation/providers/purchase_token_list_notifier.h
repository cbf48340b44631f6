#pragma once

#include "features/token_management/domain/entities/token_transaction.h"
#include "framework/state/notifier.h"

#include <QDate>
#include <QString>

#include <optional>

// The ledger's search text and day range. Queries compare trimmed (but not case-folded), so
// surrounding blanks never make a new filter.
struct PurchaseTokenFilter {
    QString query;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;

    bool isEmpty() const;
    bool operator==(const PurchaseTokenFilter& other) const;

    // A clear flag wins over a given date.
    PurchaseTokenFilter copyWith(std::optional<QString> query = {},
                                 std::optional<QDate> startDate = {},
                                 std::optional<QDate> endDate = {}, bool clearStartDate = false,
                                 bool clearEndDate = false) const;
};

size_t qHash(const PurchaseTokenFilter& filter, size_t seed = 0) noexcept;

// The filter being edited, the one in force, the type tab (none: "All") and the page from 1.
struct PurchaseTokenListState {
    PurchaseTokenFilter draft;
    PurchaseTokenFilter applied;
    std::optional<TokenTransactionType> tab;
    int page = 1;

    // An empty draft never searches: the reset control is offered instead.
    bool canSearch() const { return !draft.isEmpty() && !(draft == applied); }
    bool canReset() const { return !applied.isEmpty(); }
    bool operator==(const PurchaseTokenListState&) const = default;
};

// The ledger's filter bar, tabs and pager. Editing the draft never changes what the ledger
// shows; only search, reset, selectTab and selectPage do.
class PurchaseTokenListNotifier : public Notifier<PurchaseTokenListState> {
public:
    void editQuery(const QString& text);
    // A start after the draft's end clears the end.
    void editStartDate(std::optional<QDate> date);
    void editEndDate(std::optional<QDate> date);
    void search();
    // Both filters emptied, page 1; the tab stays.
    void reset();
    void selectTab(std::optional<TokenTransactionType> tab);
    void selectPage(int page);

protected:
    PurchaseTokenListState build(Ref&) override { return {}; }
};

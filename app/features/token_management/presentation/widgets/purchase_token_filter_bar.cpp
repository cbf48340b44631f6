/*
 * Builds a deposit filter bar that works on the token ledger's list state instead of the deposit
 * one. tokenLedgerFilter() wraps purchaseTokenListProvider in a set of callbacks, and the base
 * class gets that set in its constructor. The bar keeps no filter values here: edits go to the
 * provider, and what is displayed is read back from it.
 */
#include "features/token_management/presentation/widgets/purchase_token_filter_bar.h"

#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "framework/state/provider_container.h"

namespace {

DepositFilterSource tokenLedgerFilter(ProviderContainer& container) {
    // The callbacks run long after this function returns, so they copy a pointer to the container;
    // the container must outlive the bar.
    ProviderContainer* owner = &container;
    DepositFilterSource source;
    source.read = [owner] {
        // The dates come from the draft, so they follow edits that have not been applied yet.
        const PurchaseTokenListState& state = owner->read(purchaseTokenListProvider).state();
        return DepositFilterSource::View{state.draft.startDate, state.draft.endDate,
                                         state.canSearch(), state.canReset()};
    };
    source.listen = [owner](QWidget* widget, std::function<void()> changed) {
        owner->listen(purchaseTokenListProvider, widget, std::move(changed));
    };
    source.editQuery = [owner](const QString& text) {
        owner->read(purchaseTokenListProvider).editQuery(text);
    };
    source.editStartDate = [owner](std::optional<QDate> date) {
        owner->read(purchaseTokenListProvider).editStartDate(date);
    };
    source.editEndDate = [owner](std::optional<QDate> date) {
        owner->read(purchaseTokenListProvider).editEndDate(date);
    };
    source.search = [owner] { owner->read(purchaseTokenListProvider).search(); };
    source.reset = [owner] { owner->read(purchaseTokenListProvider).reset(); };
    return source;
}

} // namespace

PurchaseTokenFilterBar::PurchaseTokenFilterBar(ProviderContainer& container, QWidget* parent)
    : DepositFilterBar(tokenLedgerFilter(container), parent) {
    setObjectName(QStringLiteral("purchaseTokenFilterBar"));
    // Both fields are made by the base class, so they can be restyled as soon as its constructor
    // has run.
    for (TokenDateField* field : {startField(), endField()}) {
        field->setCalendarIcon(QStringLiteral("assets/svgs/calendar_outline.svg"), 18);
    }
}

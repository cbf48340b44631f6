/*
 * Feeds the deposit summary card from the token checkout state. The adapter below packs reading,
 * listening and the confirm label into one source, so the base class needs no knowledge of the
 * token provider.
 */
#include "features/token_management/presentation/widgets/token_purchase_summary_card.h"

#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"

namespace {

// The closures keep a pointer to the container, not a copy, so the container must outlive the card
// that holds them.
DepositSummarySource tokenCheckoutSummary(ProviderContainer& container) {
    ProviderContainer* owner = &container;
    DepositSummarySource source;
    source.read = [owner] {
        const PurchaseTokenCheckoutState& state =
            owner->read(purchaseTokenCheckoutProvider).state();
        // Stays empty until a channel is chosen, so "no wallet yet" differs from an empty name.
        std::optional<QString> paidBy;
        if (state.channel) {
            paidBy = tokenPurchaseChannelName(*state.channel);
        }
        return DepositSummarySource::View{state.transactionDate, paidBy, state.amount(),
                                          state.canConfirm(), false};
    };
    source.listen = [owner](QWidget* widget, std::function<void()> changed) {
        owner->listen(purchaseTokenCheckoutProvider, widget, std::move(changed));
    };
    // The label is looked up at call time, so it follows the language of the given widget.
    source.confirmLabel = [](const QWidget* context) {
        return AppLocalizations::orEnglish(context).tokenManagementTexts().token_confirm_purchase();
    };
    return source;
}

} // namespace

TokenPurchaseSummaryCard::TokenPurchaseSummaryCard(ProviderContainer& container,
                                                   std::function<void()> onConfirm,
                                                   std::function<void()> onBack, QWidget* parent)
    : DepositSummaryCard(tokenCheckoutSummary(container), std::move(onConfirm), std::move(onBack),
                         parent) {
    setObjectName(QStringLiteral("tokenPurchaseSummaryCard"));
}

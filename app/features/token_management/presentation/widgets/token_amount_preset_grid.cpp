/*
 * Runs the deposit amount grid on the token checkout state. tokenCheckoutAmount() turns
 * purchaseTokenCheckoutProvider into the callbacks the base class expects, so the chosen preset
 * and the custom text live in the provider and not in the grid.
 */
#include "features/token_management/presentation/widgets/token_amount_preset_grid.h"

#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "framework/state/provider_container.h"

namespace {

DepositAmountSource tokenCheckoutAmount(ProviderContainer& container) {
    // Copied by value into each callback, so the container has to live as long as the grid does.
    ProviderContainer* owner = &container;
    DepositAmountSource source;
    source.read = [owner] {
        const PurchaseTokenCheckoutState& state =
            owner->read(purchaseTokenCheckoutProvider).state();
        // The empty third value leaves out the range message of the deposit grid.
        return DepositAmountSource::View{state.selectedPreset, state.customAmountText,
                                         std::nullopt};
    };
    source.listen = [owner](QWidget* widget, std::function<void()> changed) {
        owner->listen(purchaseTokenCheckoutProvider, widget, std::move(changed));
    };
    source.selectPreset = [owner](qint64 amount) {
        owner->read(purchaseTokenCheckoutProvider).selectPreset(amount);
    };
    source.editCustomAmount = [owner](const QString& text) {
        owner->read(purchaseTokenCheckoutProvider).editCustomAmount(text);
    };
    return source;
}

} // namespace

TokenAmountPresetGrid::TokenAmountPresetGrid(ProviderContainer& container, QWidget* parent)
    : DepositAmountPresetGrid(tokenCheckoutAmount(container), parent) {
    setObjectName(QStringLiteral("tokenAmountPresetGrid"));
}

#pragma once

#include "features/deposit/presentation/offered/deposit_amount_preset_grid.h"

class ProviderContainer;

// The token top-up's eleven presets and custom amount in Ks, over
// purchaseTokenCheckoutProvider: the deposit grid without its range message (any amount
// above 0 will do).
class TokenAmountPresetGrid : public DepositAmountPresetGrid {
public:
    explicit TokenAmountPresetGrid(ProviderContainer& container, QWidget* parent = nullptr);
};

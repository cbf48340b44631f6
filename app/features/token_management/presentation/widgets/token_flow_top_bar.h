#pragma once

#include "features/deposit/presentation/offered/deposit_flow_top_bar.h"

// The back-and-title bar of the token top-up pages: the deposit flow's bar.
class TokenFlowTopBar : public DepositFlowTopBar {
public:
    using DepositFlowTopBar::DepositFlowTopBar;
};

#include "features/settings/presentation/pages/settings_hub_stand_ins.h"

#include "features/deposit/presentation/pages/deposit_money_page.h"

// The company's deposit wallet: inside the hub's pane, or a page with its own bar.
QWidget* makeDepositMoneyPage(ProviderContainer& container, bool embedded) {
    return new DepositMoneyPage(container, embedded);
}

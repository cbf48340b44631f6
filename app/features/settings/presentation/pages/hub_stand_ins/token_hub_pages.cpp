/*
 * Lets the hub open the three token pages through plain factory functions that return a bare
 * QWidget, so a caller needs none of the page headers. Each call makes a new page and passes it no
 * parent.
 */
#include "features/settings/presentation/pages/settings_hub_stand_ins.h"

#include "features/token_management/presentation/pages/purchase_token_page.h"
#include "features/token_management/presentation/pages/token_policy_page.h"
#include "features/token_management/presentation/pages/token_usage_page.h"

// The AI token pages the hub builds by id.
QWidget* makePurchaseTokenPage(ProviderContainer& container, bool embedded) {
    return new PurchaseTokenPage(container, embedded);
}

QWidget* makeTokenPolicyPage(ProviderContainer& container, bool embedded) {
    return new TokenPolicyPage(container, embedded);
}

QWidget* makeTokenUsagePage(ProviderContainer& container, bool embedded) {
    return new TokenUsagePage(container, embedded);
}

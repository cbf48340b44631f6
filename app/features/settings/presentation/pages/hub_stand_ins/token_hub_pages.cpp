#include "features/settings/presentation/pages/settings_hub_stand_ins.h"

#include "features/settings/presentation/widgets/settings_placeholder_body.h"
#include "features/token_management/presentation/pages/purchase_token_page.h"
#include "features/token_management/presentation/pages/token_usage_page.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"

// The AI token pages; the policy stands in until it lands.
QWidget* makePurchaseTokenPage(ProviderContainer& container, bool embedded) {
    return new PurchaseTokenPage(container, embedded);
}

QWidget* makeTokenPolicyPage(ProviderContainer&, bool embedded) {
    return makeSettingsComingSoon(
        [](const AppLocalizations& texts) { return texts.settingsTexts().settings_token_policy(); },
        embedded);
}

QWidget* makeTokenUsagePage(ProviderContainer& container, bool embedded) {
    return new TokenUsagePage(container, embedded);
}

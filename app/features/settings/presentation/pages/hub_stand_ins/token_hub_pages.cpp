#include "features/settings/presentation/pages/settings_hub_stand_ins.h"

#include "features/settings/presentation/widgets/settings_placeholder_body.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"

// Stand-ins until the AI token pages land.
QWidget* makePurchaseTokenPage(ProviderContainer&, bool embedded) {
    return makeSettingsComingSoon(
        [](const AppLocalizations& texts) {
            return texts.settingsTexts().settings_purchase_token();
        },
        embedded);
}

QWidget* makeTokenPolicyPage(ProviderContainer&, bool embedded) {
    return makeSettingsComingSoon(
        [](const AppLocalizations& texts) { return texts.settingsTexts().settings_token_policy(); },
        embedded);
}

QWidget* makeTokenUsagePage(ProviderContainer&, bool embedded) {
    return makeSettingsComingSoon(
        [](const AppLocalizations& texts) { return texts.settingsTexts().settings_token_usage(); },
        embedded);
}

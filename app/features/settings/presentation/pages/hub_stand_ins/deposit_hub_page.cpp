/*
 * Serves the hub's deposit entry with a coming-soon body.
 */
#include "features/settings/presentation/pages/settings_hub_stand_ins.h"

#include "features/settings/presentation/widgets/settings_placeholder_body.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"

// Stand-in until the deposit wallet page lands.
QWidget* makeDepositMoneyPage(ProviderContainer&, bool embedded) {
    // The container is unused, and the title goes in as a lookup on the texts.
    return makeSettingsComingSoon(
        [](const AppLocalizations& texts) {
            return texts.settingsTexts().settings_deposit_money();
        },
        embedded);
}

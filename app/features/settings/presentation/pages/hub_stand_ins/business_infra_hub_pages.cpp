/*
 * Serves the hub's business infrastructure entry with a coming-soon body, whether embedded or as a
 * full page.
 */
#include "features/settings/presentation/pages/settings_hub_stand_ins.h"

#include "features/settings/presentation/widgets/settings_placeholder_body.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"

// Stand-ins until the business canvas pages land.
QWidget* makeBusinessInfraPage(ProviderContainer&, bool embedded) {
    // The title goes in as a lookup on the texts, not as a finished string.
    return makeSettingsComingSoon(
        [](const AppLocalizations& texts) {
            return texts.settingsTexts().settings_business_infra();
        },
        embedded);
}

QWidget* makeBusinessInfraFullPage(ProviderContainer& container) {
    return makeBusinessInfraPage(container, false);
}

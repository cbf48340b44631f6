/*
 * Fills in the accent row with the building icon and the translated settings label.
 */
#include "shared/company_switcher/company_settings_row.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

CompanySettingsRow::CompanySettingsRow(std::function<void()> onTap, QWidget* parent)
    : AccentMenuRow(QStringLiteral("assets/svgs/nav/loft_building_icon.svg"), std::move(onTap),
                    parent) {
    setObjectName(QStringLiteral("companySettingsRow"));
    // Called here because a base constructor cannot reach this override.
    retranslate();
}

void CompanySettingsRow::retranslate() {
    setText(AppLocalizations::orEnglish(this).shellTexts().company_settings());
}

/*
 * Sets icon, click handler and text; the constructor calls retranslate() itself, because a virtual
 * call from the base constructor would not reach this override.
 */
#include "shared/company_switcher/profile_setting_row.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

ProfileSettingRow::ProfileSettingRow(std::function<void()> onTap, QWidget* parent)
    : AccentMenuRow(QStringLiteral("assets/svgs/profile_setting_icon.svg"), std::move(onTap),
                    parent) {
    setObjectName(QStringLiteral("profileSettingRow"));
    retranslate();
}

void ProfileSettingRow::retranslate() {
    setText(AppLocalizations::orEnglish(this).shellTexts().profile_setting());
}

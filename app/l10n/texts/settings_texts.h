#pragma once

#include "l10n/text_group.h"

// The labels of app/features/settings, one member per key of l10n/keys/settings.inc:
// AppLocalizations::of(this)->settingsTexts().key().
class SettingsTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/settings.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit SettingsTexts(const QString* texts) : TextGroup(texts) {
    }
};

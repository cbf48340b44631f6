#pragma once

#include "l10n/text_group.h"

// The labels of the own profile, its editors, the active devices and the account deletion
// pages, one member per key of l10n/keys/profile.inc:
// AppLocalizations::of(this)->profileTexts().key().
class ProfileTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/profile.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit ProfileTexts(const QString* texts) : TextGroup(texts) {
    }
};

#pragma once

#include "l10n/text_group.h"

// The labels of app/features/auth, one member per key of l10n/keys/auth.inc:
// AppLocalizations::of(this)->authTexts().key().
class AuthTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/auth.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit AuthTexts(const QString* texts) : TextGroup(texts) {
    }
};

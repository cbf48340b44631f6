#pragma once

#include "l10n/text_group.h"

// The labels of app/features/token_management, one member per key of
// l10n/keys/token_management.inc: AppLocalizations::of(this)->tokenManagementTexts().key().
class TokenManagementTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/token_management.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit TokenManagementTexts(const QString* texts) : TextGroup(texts) {
    }
};

#pragma once

#include "l10n/text_group.h"

// The labels of app/features/deposit, one member per key of l10n/keys/deposit.inc:
// AppLocalizations::of(this)->depositTexts().key().
class DepositTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/deposit.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit DepositTexts(const QString* texts) : TextGroup(texts) {
    }
};

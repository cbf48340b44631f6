#pragma once

#include "l10n/text_group.h"

// The labels of app/features/call, one member per key of l10n/keys/call.inc:
// AppLocalizations::of(this)->callTexts().key().
class CallTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/call.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit CallTexts(const QString* texts) : TextGroup(texts) {
    }
};

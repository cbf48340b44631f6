#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ask, one member per key of l10n/keys/ask.inc:
// AppLocalizations::of(this)->askTexts().key().
class AskTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/ask.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit AskTexts(const QString* texts) : TextGroup(texts) {
    }
};

#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ai, one member per key of l10n/keys/ai.inc:
// AppLocalizations::of(this)->aiTexts().key().
class AiTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/ai.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit AiTexts(const QString* texts) : TextGroup(texts) {
    }
};

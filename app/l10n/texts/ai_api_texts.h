#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ai_api, one member per key of l10n/keys/ai_api.inc:
// AppLocalizations::of(this)->aiApiTexts().key().
class AiApiTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/ai_api.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit AiApiTexts(const QString* texts) : TextGroup(texts) {
    }
};

#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ai_usage_policy, one member per key of l10n/keys/ai_usage_policy.inc:
// AppLocalizations::of(this)->aiUsagePolicyTexts().key().
class AiUsagePolicyTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/ai_usage_policy.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit AiUsagePolicyTexts(const QString* texts) : TextGroup(texts) {
    }
};

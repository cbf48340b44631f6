#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ai_usage_policy, one member per key of l10n/keys/ai_usage_policy.inc:
// AppLocalizations::of(this)->aiUsagePolicyTexts().key().
class AiUsagePolicyTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/ai_usage_policy.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit AiUsagePolicyTexts(const QString* texts) : TextGroup(texts) {
    }
};

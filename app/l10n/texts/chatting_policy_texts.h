#pragma once

#include "l10n/text_group.h"

// The labels of app/features/chatting_policy, one member per key of l10n/keys/chatting_policy.inc:
// AppLocalizations::of(this)->chattingPolicyTexts().key().
class ChattingPolicyTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/chatting_policy.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit ChattingPolicyTexts(const QString* texts) : TextGroup(texts) {
    }
};

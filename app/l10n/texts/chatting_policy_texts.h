#pragma once

#include "l10n/text_group.h"

// The labels of app/features/chatting_policy, one member per key of l10n/keys/chatting_policy.inc:
// AppLocalizations::of(this)->chattingPolicyTexts().key().
class ChattingPolicyTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/chatting_policy.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit ChattingPolicyTexts(const QString* texts) : TextGroup(texts) {
    }
};

#pragma once

#include "l10n/text_group.h"

// The labels of app/features/conversation, one member per key of l10n/keys/conversation.inc:
// AppLocalizations::of(this)->conversationTexts().key().
class ConversationTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/conversation.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit ConversationTexts(const QString* texts) : TextGroup(texts) {
    }
};

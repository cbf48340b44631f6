#pragma once

#include "l10n/text_group.h"

// The labels of app/features/conversation, one member per key of l10n/keys/conversation.inc:
// AppLocalizations::of(this)->conversationTexts().key().
class ConversationTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/conversation.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit ConversationTexts(const QString* texts) : TextGroup(texts) {
    }
};

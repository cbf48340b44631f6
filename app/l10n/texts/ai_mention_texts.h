#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ai_mention, one member per key of l10n/keys/ai_mention.inc:
// AppLocalizations::of(this)->aiMentionTexts().key().
class AiMentionTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/ai_mention.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit AiMentionTexts(const QString* texts) : TextGroup(texts) {
    }
};

#pragma once

#include "l10n/text_group.h"

// The labels of app/features/knowledge, one member per key of l10n/keys/knowledge.inc:
// AppLocalizations::of(this)->knowledgeTexts().key().
class KnowledgeTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/knowledge.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit KnowledgeTexts(const QString* texts) : TextGroup(texts) {
    }
};

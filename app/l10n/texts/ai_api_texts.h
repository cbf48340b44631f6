#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ai_api, one member per key of l10n/keys/ai_api.inc:
// AppLocalizations::of(this)->aiApiTexts().key().
class AiApiTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/ai_api.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit AiApiTexts(const QString* texts) : TextGroup(texts) {
    }
};

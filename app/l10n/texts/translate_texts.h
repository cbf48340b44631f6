#pragma once

#include "l10n/text_group.h"

// The labels of app/features/translate, one member per key of l10n/keys/translate.inc:
// AppLocalizations::of(this)->translateTexts().key().
class TranslateTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/translate.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit TranslateTexts(const QString* texts) : TextGroup(texts) {
    }
};

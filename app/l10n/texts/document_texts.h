#pragma once

#include "l10n/text_group.h"

// The labels of app/features/document, one member per key of l10n/keys/document.inc:
// AppLocalizations::of(this)->documentTexts().key().
class DocumentTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/document.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit DocumentTexts(const QString* texts) : TextGroup(texts) {
    }
};

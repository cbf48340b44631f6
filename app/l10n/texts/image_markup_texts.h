#pragma once

#include "l10n/text_group.h"

// The labels of the image markup editor, one member per key of l10n/keys/image_markup.inc:
// AppLocalizations::of(this)->imageMarkupTexts().key().
class ImageMarkupTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/image_markup.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit ImageMarkupTexts(const QString* texts) : TextGroup(texts) {
    }
};

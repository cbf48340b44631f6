#pragma once

#include "l10n/text_group.h"

// The labels of app/features/attachment, one member per key of l10n/keys/attachment.inc:
// AppLocalizations::of(this)->attachmentTexts().key().
class AttachmentTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/attachment.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit AttachmentTexts(const QString* texts) : TextGroup(texts) {
    }
};

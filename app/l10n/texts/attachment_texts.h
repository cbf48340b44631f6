#pragma once

#include "l10n/text_group.h"

// The labels of app/features/attachment, one member per key of l10n/keys/attachment.inc:
// AppLocalizations::of(this)->attachmentTexts().key().
class AttachmentTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/attachment.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit AttachmentTexts(const QString* texts) : TextGroup(texts) {
    }
};

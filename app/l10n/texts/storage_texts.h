#pragma once

#include "l10n/text_group.h"

// The labels of app/features/storage, one member per key of l10n/keys/storage.inc:
// AppLocalizations::of(this)->storageTexts().key().
class StorageTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/storage.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit StorageTexts(const QString* texts) : TextGroup(texts) {
    }
};

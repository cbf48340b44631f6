#pragma once

#include "l10n/text_group.h"

// The labels of app/features/storage, one member per key of l10n/keys/storage.inc:
// AppLocalizations::of(this)->storageTexts().key().
class StorageTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/storage.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit StorageTexts(const QString* texts) : TextGroup(texts) {
    }
};

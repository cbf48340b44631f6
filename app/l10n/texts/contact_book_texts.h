#pragma once

#include "l10n/text_group.h"

// The labels of app/features/contact_book, one member per key of l10n/keys/contact_book.inc:
// AppLocalizations::of(this)->contactBookTexts().key().
class ContactBookTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/contact_book.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit ContactBookTexts(const QString* texts) : TextGroup(texts) {
    }
};

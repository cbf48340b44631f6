#pragma once

#include "l10n/text_group.h"

// The labels of app/features/contact_book, one member per key of l10n/keys/contact_book.inc:
// AppLocalizations::of(this)->contactBookTexts().key().
class ContactBookTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/contact_book.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit ContactBookTexts(const QString* texts) : TextGroup(texts) {
    }
};

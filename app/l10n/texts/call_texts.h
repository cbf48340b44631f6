#pragma once

#include "l10n/text_group.h"

// The labels of app/features/call, one member per key of l10n/keys/call.inc:
// AppLocalizations::of(this)->callTexts().key().
class CallTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/call.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit CallTexts(const QString* texts) : TextGroup(texts) {
    }
};

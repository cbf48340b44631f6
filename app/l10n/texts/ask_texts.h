#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ask, one member per key of l10n/keys/ask.inc:
// AppLocalizations::of(this)->askTexts().key().
class AskTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/ask.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit AskTexts(const QString* texts) : TextGroup(texts) {
    }
};

#pragma once

#include "l10n/text_group.h"

// The labels of the application shell (app/core, app/shared, app/utils, host), one member per key
// of l10n/keys/shell.inc: AppLocalizations::of(this)->shellTexts().key().
class ShellTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/shell.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit ShellTexts(const QString* texts) : TextGroup(texts) {
    }
};

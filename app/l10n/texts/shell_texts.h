#pragma once

#include "l10n/text_group.h"

// The labels of the application shell (app/core, app/shared, app/utils, host), one member per key
// of l10n/keys/shell.inc: AppLocalizations::of(this)->shellTexts().key().
class ShellTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/shell.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit ShellTexts(const QString* texts) : TextGroup(texts) {
    }
};

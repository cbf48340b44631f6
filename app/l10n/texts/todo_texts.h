#pragma once

#include "l10n/text_group.h"

// The labels of app/features/todo, one member per key of l10n/keys/todo.inc:
// AppLocalizations::of(this)->todoTexts().key().
class TodoTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/todo.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit TodoTexts(const QString* texts) : TextGroup(texts) {
    }
};

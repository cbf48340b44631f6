#pragma once

#include "l10n/text_group.h"

// The labels of the notes, the note tags and the common tag picker, one member per key of
// l10n/keys/notes.inc: AppLocalizations::of(this)->notesTexts().key().
class NotesTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/notes.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit NotesTexts(const QString* texts) : TextGroup(texts) {
    }
};

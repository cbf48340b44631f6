#pragma once

#include "l10n/text_group.h"

// The labels of app/features/meeting_minute, one member per key of l10n/keys/meeting_minute.inc:
// AppLocalizations::of(this)->meetingMinuteTexts().key().
class MeetingMinuteTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/meeting_minute.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit MeetingMinuteTexts(const QString* texts) : TextGroup(texts) {
    }
};

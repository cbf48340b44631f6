#pragma once

#include "l10n/text_group.h"

// The labels of app/features/meeting_minute, one member per key of l10n/keys/meeting_minute.inc:
// AppLocalizations::of(this)->meetingMinuteTexts().key().
class MeetingMinuteTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/meeting_minute.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit MeetingMinuteTexts(const QString* texts) : TextGroup(texts) {
    }
};

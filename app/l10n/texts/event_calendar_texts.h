#pragma once

#include "l10n/text_group.h"

// The labels of app/features/event_calendar, one member per key of l10n/keys/event_calendar.inc:
// AppLocalizations::of(this)->eventCalendarTexts().key().
class EventCalendarTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/event_calendar.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit EventCalendarTexts(const QString* texts) : TextGroup(texts) {
    }
};

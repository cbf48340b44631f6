#pragma once

#include "l10n/text_group.h"

// The labels of app/features/event_calendar, one member per key of l10n/keys/event_calendar.inc:
// AppLocalizations::of(this)->eventCalendarTexts().key().
class EventCalendarTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/event_calendar.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit EventCalendarTexts(const QString* texts) : TextGroup(texts) {
    }
};

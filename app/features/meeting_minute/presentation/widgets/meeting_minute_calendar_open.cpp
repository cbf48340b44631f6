#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_open.h"

#include "features/meeting_minute/presentation/pages/meeting_minute_page.h"

void openCalendarMinute(QWidget* from, ProviderContainer& container,
                        const std::optional<MeetingMinute>& minute) {
    openMeetingMinuteList(from, container, minute);
}

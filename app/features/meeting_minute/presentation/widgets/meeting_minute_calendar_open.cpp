#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_open.h"

#include "features/meeting_minute/presentation/pages/open_meeting_minute_list.h"

#include <QCoroTask>

void openCalendarMinute(QWidget* from, ProviderContainer& container,
                        const std::optional<MeetingMinute>& minute) {
    // The calendar stays as it is while the page is shown; nothing waits for its result.
    QCoro::Task<QVariant> shown = minute ? openMeetingMinuteList(from, container, *minute)
                                         : openMeetingMinuteList(from, container);
    Q_UNUSED(shown);
}

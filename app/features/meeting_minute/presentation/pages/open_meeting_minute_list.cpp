/*
 * Opens the meeting-minute page by pushing a route on the navigator found from a widget. Both
 * overloads end in pushMeetingMinutePage, which hands back either the route's result task or an
 * empty one. The overload with a minute first writes its day into the calendar provider of the
 * same container that the page receives, so selection and page agree.
 */
#include "features/meeting_minute/presentation/pages/open_meeting_minute_list.h"

#include "core/logging/dev_log.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_page.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QCoroTask>

namespace {

// A separate coroutine, because pushMeetingMinutePage leaves with a plain return and so cannot
// co_return an empty result itself.
QCoro::Task<QVariant> noMeetingMinuteListRoute() {
    co_return QVariant();
}

QCoro::Task<QVariant> pushMeetingMinutePage(QWidget* context, ProviderContainer& container,
                                            std::optional<QString> initialMinuteId) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        devLog(QStringLiteral("[openMeetingMinuteList] no navigator — page not shown"));
        return noMeetingMinuteListRoute();
    }
    Route* route = navigator->push(
        new PageRoute(new meeting_minute::MeetingMinutePage(container, std::move(initialMinuteId)),
                      QStringLiteral("meeting-minutes")));
    return route->result();
}

} // namespace

QCoro::Task<QVariant> openMeetingMinuteList(QWidget* context, ProviderContainer& container) {
    return pushMeetingMinutePage(context, container, std::nullopt);
}

QCoro::Task<QVariant> openMeetingMinuteList(QWidget* context, ProviderContainer& container,
                                            const MeetingMinute& minute) {
    // The list shows the selected day, so the minute's day comes first.
    container.read(meetingMinuteCalendarProvider).selectDate(minute.meetingAt);
    // The day is already selected here and stays selected even if no navigator is found.
    return pushMeetingMinutePage(context, container, minute.id);
}

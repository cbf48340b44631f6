#include "features/calendar/presentation/google_calendar_provider.h"

GoogleCalendarState GoogleCalendarNotifier::build(Ref&) {
    return GoogleCalendarState();
}

const NotifierProvider<GoogleCalendarNotifier> googleCalendarProvider({.name = "googleCalendar",
                                                                       .autoDispose = true});

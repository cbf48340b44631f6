#pragma once

#include "features/event_calendar/domain/entities/pending_calendar_event.h"
#include "features/event_calendar/presentation/providers/calendar_view_mode_notifier.h"
#include "features/event_calendar/presentation/providers/create_event_draft_notifier.h"
#include "features/event_calendar/presentation/providers/event_calendar_ui_notifier.h"
#include "features/event_calendar/presentation/providers/event_delete_notifier.h"
#include "features/event_calendar/presentation/providers/event_detail_by_id_notifier.h"
#include "features/event_calendar/presentation/providers/event_detail_fetcher_notifier.h"
#include "features/event_calendar/presentation/providers/event_form_notifier.h"
#include "features/event_calendar/presentation/providers/event_list_notifier.h"
#include "features/event_calendar/presentation/providers/event_respond_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

#include <memory>
#include <optional>

class EventCalendarRemoteDatasource;
class EventCalendarRepository;

// The calendar's state. The data source and repository live as long as the container (they
// need the DEFAULT_URL build setting); everything the page watches is disposed when it
// leaves, except the pending event, which waits for the page's next visit.

extern const Provider<std::shared_ptr<EventCalendarRemoteDatasource>>
    eventCalendarDatasourceProvider;
extern const Provider<std::shared_ptr<EventCalendarRepository>> eventCalendarRepositoryProvider;

extern const NotifierProvider<EventListNotifier> eventListProvider;
extern const NotifierProvider<EventCalendarUiNotifier> eventCalendarUiProvider;
extern const NotifierProvider<EventDeleteNotifier> eventDeleteProvider;
extern const NotifierProvider<EventDetailFetcherNotifier> eventDetailFetcherProvider;
extern const AsyncNotifierProviderFamily<EventDetailByIdNotifier, QString> eventDetailByIdProvider;

// Set by a tapped calendar reminder; the page reads it, clears it and opens the event.
extern const NotifierProvider<ValueNotifier<std::optional<PendingCalendarEvent>>>
    pendingCalendarEventProvider;
extern const NotifierProvider<CalendarViewModeNotifier> calendarMobileViewModeProvider;
// Which mobile strip is open; the page keeps at most one of them open.
extern const NotifierProvider<ValueNotifier<bool>> monthStripOpenProvider;
extern const NotifierProvider<ValueNotifier<bool>> yearStripOpenProvider;

// The create and edit sheet's draft and its save; both go with the sheet, so every opening
// starts afresh.
extern const NotifierProvider<CreateEventDraftNotifier> createEventDraftProvider;
extern const NotifierProvider<EventFormNotifier> eventFormProvider;

// The replies chosen since sign-in: kept for the session, so a reply keeps overriding the list
// row's in every later pop-up.
extern const NotifierProvider<EventRespondNotifier> eventRespondProvider;

/*
 * Defines the calendar's providers, the shared objects through which the page, the sheet and the
 * notifiers reach state and data. The chain runs from the data source to the repository, which
 * several notifiers read when they build. Entries marked autoDispose drop their state once
 * unwatched and begin again from build; the unmarked ones keep theirs.
 */
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/event_calendar/data/datasources/event_calendar_remote_datasource.h"
#include "features/event_calendar/data/repositories/event_calendar_repository_impl.h"
#include "shared/env.h"

const Provider<std::shared_ptr<EventCalendarRemoteDatasource>> eventCalendarDatasourceProvider(
    [](Ref&) {
        // The returned value is not used; the call stands first so the setting is consulted before
        // the data source is made.
        Env::defaultUrl();
        return std::make_shared<EventCalendarRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "eventCalendarDatasource"});

const Provider<std::shared_ptr<EventCalendarRepository>> eventCalendarRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<EventCalendarRepository> {
        // The data source comes through its provider, so the repository shares the instance other
        // readers of that provider get.
        return std::make_shared<EventCalendarRepositoryImpl>(
            ref.watch(eventCalendarDatasourceProvider));
    },
    {.name = "eventCalendarRepository"});

const NotifierProvider<EventListNotifier> eventListProvider({.name = "eventList",
                                                             .autoDispose = true});
const NotifierProvider<EventCalendarUiNotifier> eventCalendarUiProvider({.name = "eventCalendarUi",
                                                                         .autoDispose = true});
const NotifierProvider<EventDeleteNotifier> eventDeleteProvider({.name = "eventDelete",
                                                                 .autoDispose = true});
const NotifierProvider<EventDetailFetcherNotifier>
    eventDetailFetcherProvider({.name = "eventDetailFetcher", .autoDispose = true});
// A family keyed by event id: each id has its own notifier and its own loading, data or error
// state.
const AsyncNotifierProviderFamily<EventDetailByIdNotifier, QString>
    eventDetailByIdProvider({.name = "eventDetailById", .autoDispose = true});

const NotifierProvider<ValueNotifier<std::optional<PendingCalendarEvent>>>
    pendingCalendarEventProvider({.name = "pendingCalendarEvent"});
const NotifierProvider<CalendarViewModeNotifier>
    calendarMobileViewModeProvider({.name = "calendarMobileViewMode", .autoDispose = true});
// Two independent flags: opening one strip does not close the other here, so code that sets one
// must also see to the other.
const NotifierProvider<ValueNotifier<bool>> monthStripOpenProvider({.name = "monthStripOpen",
                                                                    .autoDispose = true});
const NotifierProvider<ValueNotifier<bool>> yearStripOpenProvider({.name = "yearStripOpen",
                                                                   .autoDispose = true});

// Creating and editing share this provider; no event id is passed in, and a draft becomes an edit
// when loadFromDetail sets its editingId.
const NotifierProvider<CreateEventDraftNotifier>
    createEventDraftProvider({.name = "createEventDraft", .autoDispose = true});
const NotifierProvider<EventFormNotifier> eventFormProvider({.name = "eventForm",
                                                             .autoDispose = true});

const NotifierProvider<EventRespondNotifier> eventRespondProvider({.name = "eventRespond"});

/*
 * Turns a finished draft into a payload and sends it to the repository as a create or an update.
 * Both public calls go through save(), which raises isLoading, waits for the reply and then
 * publishes the outcome if the notifier still lives. The caller gets its bool either way, while
 * the failure message travels in the state.
 */
#include "features/event_calendar/presentation/providers/event_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/event_calendar/domain/repositories/event_calendar_repository.h"
#include "features/event_calendar/presentation/providers/create_event_draft_notifier.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"

EventFormState EventFormState::copyWith(std::optional<bool> nextIsLoading,
                                        std::optional<QString> nextError) const {
    return EventFormState{nextIsLoading.value_or(isLoading), std::move(nextError)};
}

EventCalendarPayload eventPayloadOf(const CreateEventDraftState& draft) {
    EventCalendarPayload payload;
    payload.title = draft.title;
    payload.description = draft.description;
    payload.location = draft.location;
    // A draft without a start or an end yields an invalid QDateTime here and nothing is raised, so
    // the draft must be complete before it becomes a payload.
    payload.startsAt = draft.startDateTime().value_or(QDateTime());
    payload.endsAt = draft.endDateTime().value_or(QDateTime());
    payload.isAllDay = draft.isAllDay;
    payload.colorCode = draft.colorCode();
    payload.type = draft.eventType.apiCode();
    for (const CompanyMember& member : draft.selectedMembers) {
        payload.inviteeUserIds.append(member.id);
    }
    payload.reminders = draft.reminderMinutes;
    payload.recurrenceRule = draft.recurrenceRule();
    payload.timezone = QStringLiteral("Asia/Yangon");
    payload.visibility = QStringLiteral("public");
    return payload;
}

EventFormState EventFormNotifier::build(Ref& ref) {
    repository_ = ref.watch(eventCalendarRepositoryProvider);
    return {};
}

QCoro::Task<bool> EventFormNotifier::createEvent(EventCalendarPayload values) {
    // No id means create; updateEvent() passes one, and that alone picks the repository call.
    QCoro::Task<bool> saving = save(std::nullopt, std::move(values));
    const bool saved = co_await saving;
    co_return saved;
}

QCoro::Task<bool> EventFormNotifier::updateEvent(QString eventId, EventCalendarPayload values) {
    QCoro::Task<bool> saving = save(std::move(eventId), std::move(values));
    const bool saved = co_await saving;
    co_return saved;
}

QCoro::Task<bool> EventFormNotifier::save(std::optional<QString> eventId,
                                          EventCalendarPayload values) {
    // Also clears the last error, since copyWith drops one that is not given. A second save is not
    // refused while one runs.
    setState(state().copyWith(true));
    const LifetimeToken alive = guard();
    // The local copy keeps the repository alive over the wait, even if the notifier goes away or
    // build() replaces the member meanwhile.
    const std::shared_ptr<EventCalendarRepository> repository = repository_;
    QCoro::Task<Result<EventCalendar>> request =
        eventId ? repository->updateEvent(*eventId, std::move(values))
                : repository->createEvent(std::move(values));
    const Result<EventCalendar> result = co_await request;
    const bool creating = !eventId.has_value();
    if (const auto* success = result.success()) {
        if (alive) {
            setState(state().copyWith(false));
        }
        devLogAs<EventFormNotifier>(
            (creating ? QStringLiteral("Event created: ") : QStringLiteral("Event updated: ")) +
            success->data.id);
        co_return true;
    }
    // A failure without a message still sets the error, to an empty string, so test whether it is
    // set and not whether it has text.
    const QString message = result.error().value_or(QString());
    if (alive) {
        setState(state().copyWith(false, message));
    }
    devLogAs<EventFormNotifier>((creating ? QStringLiteral("Create event error: ")
                                          : QStringLiteral("Update event error: ")) +
                                message);
    co_return false;
}

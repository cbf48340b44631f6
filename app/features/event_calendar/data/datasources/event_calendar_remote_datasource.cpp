/*
 * Sends the calendar's requests and turns the replies into entities. Each request is a pair of
 * lambdas, one that sends and one that reads the reply, which remoteCall runs with a label, the
 * accepted statuses and a fixed failure text. The reading lambdas take the record from the reply's
 * "data" key and leave the fields to event_calendar_model. Create and update share
 * postEventPayload. The lambdas capture their arguments by copy, but the sending ones also hold
 * this object, which must therefore outlive a running call.
 */
#include "features/event_calendar/data/datasources/event_calendar_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/event_calendar/data/models/event_calendar_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

namespace {

constexpr RemoteCallLog kCalendarCall{.log = devLoggerOf<EventCalendarRemoteDatasource>(),
                                      .refused = "{call} refused: status {status}",
                                      .caught = "{call} error: {message} ({error})"};
// Taken from the call settings so that the success lines written by the reading lambdas go to the
// same logger as the failures.
constexpr DevLogger kCalendarLog = kCalendarCall.log;

// A body that is not an object reads as an empty one, so the result is then Undefined and not an
// error. The callers check the type themselves.
QJsonValue dataOf(const HttpResponse& response) {
    return response.data.toObject().value(QLatin1String("data"));
}

QJsonObject dataObject(const HttpResponse& response) {
    const QJsonValue data = dataOf(response);
    // wrongType does not return, so the code after this check can count on an object. A missing or
    // null "data" is refused here as well.
    if (!data.isObject()) {
        json_fields::wrongType(QStringLiteral("data"), "an object");
    }
    return data.toObject();
}

} // namespace

EventCalendarRemoteDatasource::EventCalendarRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<QList<EventCalendar>>>
EventCalendarRemoteDatasource::getEvents(QString from, CalendarEventStatus status, QString to) {
    RemoteSend send = [this, from, to, status] {
        const QVariantMap query{{QStringLiteral("from"), from},
                                {QStringLiteral("to"), to},
                                {QStringLiteral("status"), status.apiText()}};
        return get(QString::fromLatin1(eventsPath), query);
    };
    RemoteRead<QList<EventCalendar>> read = [](const HttpResponse& response) {
        // An empty list is a success with no events, while a missing or null "data" fails the
        // call.
        const QJsonValue data = dataOf(response);
        if (!data.isArray()) {
            json_fields::wrongType(QStringLiteral("data"), "a list");
        }
        const QJsonArray rows = data.toArray();
        QList<EventCalendar> events;
        events.reserve(rows.size());
        for (const QJsonValue& row : rows) {
            // One row that is not an object fails the whole list; rows are not skipped as invitees
            // and reminders are. A row whose fields do not read has the same effect, so the caller
            // gets all events or none.
            if (!row.isObject()) {
                json_fields::wrongType(QStringLiteral("data[]"), "an object");
            }
            events.append(event_calendar_model::eventFromJson(row.toObject()));
        }
        kCalendarLog(QStringLiteral("Events fetched: %1").arg(events.size()));
        return events;
    };
    QCoro::Task<Result<QList<EventCalendar>>> call = remoteCall<QList<EventCalendar>>(
        kCalendarCall, QStringLiteral("Fetch events"), std::move(send), statusOkOrCreated,
        fetchEventsFailed, std::move(read));
    const Result<QList<EventCalendar>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<EventCalendarDetail>>
EventCalendarRemoteDatasource::getEventDetail(QString eventId) {
    RemoteSend send = [this, eventId] { return get(ApiConstants::calendarEventDetail(eventId)); };
    // The id is captured just for the log line; the returned detail takes its own id from the
    // reply.
    RemoteRead<EventCalendarDetail> read = [eventId](const HttpResponse& response) {
        EventCalendarDetail detail = event_calendar_model::detailFromJson(dataObject(response));
        kCalendarLog(QStringLiteral("Event detail fetched: ") + eventId);
        return detail;
    };
    QCoro::Task<Result<EventCalendarDetail>> call = remoteCall<EventCalendarDetail>(
        kCalendarCall, QStringLiteral("Fetch event detail"), std::move(send), statusOkOrCreated,
        fetchDetailFailed, std::move(read));
    const Result<EventCalendarDetail> result = co_await call;
    co_return result;
}

QCoro::Task<Result<EventCalendar>>
EventCalendarRemoteDatasource::createEvent(EventCalendarPayload payload) {
    // Passing no id is what selects the create path, label and failure text in postEventPayload.
    QCoro::Task<Result<EventCalendar>> posting =
        postEventPayload(std::nullopt, QStringLiteral("create"), std::move(payload));
    const Result<EventCalendar> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<EventCalendar>>
EventCalendarRemoteDatasource::updateEvent(QString eventId, EventCalendarPayload payload) {
    // The path is built inside the call, so an id it refuses fails like any other fault.
    QCoro::Task<Result<EventCalendar>> posting =
        postEventPayload(eventId, QStringLiteral("update"), std::move(payload));
    const Result<EventCalendar> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<EventCalendar>>
EventCalendarRemoteDatasource::postEventPayload(std::optional<QString> eventId, QString action,
                                                EventCalendarPayload payload) {
    // Only nullopt means create: an empty text still counts as an id and goes to the update path.
    // The flag picks the label and failure text below, while the lambda picks the path from the
    // same optional, so the two agree.
    const bool creating = !eventId.has_value();
    RemoteSend send = [this, eventId, payload] {
        const QString path =
            eventId ? ApiConstants::calendarEventUpdate(*eventId) : QString::fromLatin1(eventsPath);
        // The body goes out as ready-made bytes, in the form payloadJson gives it, which is why
        // the content type has to be named here.
        const QByteArray body = event_calendar_model::payloadJson(payload).toJsonBytes();
        return post(path, HttpBody::fromBytes(body, "application/json"));
    };
    // A good status is not enough: the reply must also hold a full event. A 201 whose "data" lacks
    // "created_at" gives a failed result although the server answered with success, so a failure
    // here does not prove that nothing was stored.
    RemoteRead<EventCalendar> read = [action](const HttpResponse& response) {
        EventCalendar event = event_calendar_model::eventFromJson(dataObject(response));
        kCalendarLog(QStringLiteral("EventCalendar ") + action + QStringLiteral(" success: ") +
                     event.id);
        return event;
    };
    QCoro::Task<Result<EventCalendar>> call = remoteCall<EventCalendar>(
        kCalendarCall, creating ? QStringLiteral("Create event") : QStringLiteral("Update event"),
        std::move(send), statusOkOrCreated, creating ? createFailed : updateFailed,
        std::move(read));
    const Result<EventCalendar> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>>
EventCalendarRemoteDatasource::respondToEvent(QString eventId, EventRsvpResponse response) {
    // Read once before the lambdas are made, so the value sent and the value logged are the same.
    const QString text = response.response();
    RemoteSend send = [this, eventId, text] {
        HttpFormData form;
        form.addField(QStringLiteral("response"), text);
        return post(ApiConstants::calendarEventRespond(eventId), std::move(form));
    };
    // The reply's body is ignored; an accepted status alone makes this call succeed.
    RemoteRead<void> read = [eventId, text](const HttpResponse&) {
        kCalendarLog(QStringLiteral("Event response sent: ") + eventId + QStringLiteral(" -> ") +
                     text);
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kCalendarCall, QStringLiteral("Send event response"), std::move(send),
                         statusOkOrCreated, respondFailed, std::move(read));
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CancelSeriesResult>>
EventCalendarRemoteDatasource::cancelSeries(QString eventId) {
    RemoteSend send = [this, eventId] {
        // The id travels in the path, so the JSON body is an empty object.
        return post(ApiConstants::calendarEventCancelSeries(eventId), QJsonObject());
    };
    // "data" must be an object, but its fields may be absent: an empty object reads as success
    // with an empty root id and a count of 0.
    RemoteRead<CancelSeriesResult> read = [](const HttpResponse& response) {
        const CancelSeriesResult result =
            event_calendar_model::cancelSeriesFromJson(dataObject(response));
        kCalendarLog(QStringLiteral("Event series cancelled: %1 (%2)")
                         .arg(result.rootEventId)
                         .arg(result.cancelledCount));
        return result;
    };
    QCoro::Task<Result<CancelSeriesResult>> call = remoteCall<CancelSeriesResult>(
        kCalendarCall, QStringLiteral("Cancel event series"), std::move(send), statusOkOrCreated,
        cancelSeriesFailed, std::move(read));
    const Result<CancelSeriesResult> result = co_await call;
    co_return result;
}

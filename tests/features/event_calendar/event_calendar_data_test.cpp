/*
 * Runs the calendar repository and its remote datasource against the harness's fake backend and
 * checks both ends of each call: the request that goes out and the result that comes back. A test
 * registers a reply for a method and path, runs one repository coroutine to its end, then looks at
 * the outcome and at the requests the backend recorded. Replies are built from JSON fixtures found
 * through the EVENT_CALENDAR_FIXTURES_DIR environment variable. Each CalendarData has a backend of
 * its own, so request counts start at zero wherever a new one is made.
 */
#include "api_harness.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/event_calendar/data/datasources/event_calendar_remote_datasource.h"
#include "features/event_calendar/data/repositories/event_calendar_repository_impl.h"
#include "json_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Starts from the complete fixture row and replaces just its id, so a test can tell rows apart
// while the other keys stay as the fixture has them.
QJsonObject listRow(const QString& id) {
    QJsonObject json = jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                   QStringLiteral("records/row.json"))
                           .toObject();
    json.insert(QStringLiteral("id"), id);
    return json;
}

QJsonObject detailJson() {
    return jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                       QStringLiteral("records/detail.json"))
        .toObject();
}

// Wraps a value under "data", where the calls that return a record or a list look for it. A list
// reply without that key fails, as the "no data" case below shows.
QJsonObject envelope(const QJsonValue& data) {
    return QJsonObject{{"data", data}};
}

// The times carry an offset of 23400 seconds, which is +06:30, so 10:00 here is 03:30 UTC and
// 11:30 is 05:00 UTC. The create test relies on both to show that the body is sent in UTC.
EventCalendarPayload samplePayload() {
    EventCalendarPayload payload;
    payload.title = QStringLiteral("Stock count");
    payload.description = QString();
    payload.location = QStringLiteral("Yard B");
    payload.startsAt = QDateTime(QDate(2025, 3, 12), QTime(10, 0), Qt::OffsetFromUTC, 23400);
    payload.endsAt = QDateTime(QDate(2025, 3, 12), QTime(11, 30), Qt::OffsetFromUTC, 23400);
    payload.colorCode = QStringLiteral("#2437E0");
    payload.type = QStringLiteral("meeting");
    payload.inviteeUserIds = {QStringLiteral("2"), QStringLiteral("101")};
    payload.reminders = 15;
    return payload;
}

// The defaults are also what a call that never finished returns: no success and no error text.
struct Outcome {
    bool success = false;
    QString error;
};

// The harness's service under the repository, as the app wires them.
struct CalendarData {
    // Runs the task to its end and flattens its result, with an empty string standing for no
    // error. Use it where a failure is an expected outcome; it records a test failure only when
    // the task does not finish.
    template <class T> Outcome outcomeOf(QCoro::Task<Result<T>> task) {
        const auto result = runTask(std::move(task));
        if (!result) {
            ADD_FAILURE() << "the call did not finish";
            return {};
        }
        return {result->isSuccess(), result->error().value_or(QString())};
    }
    // For calls that must succeed. An unfinished or failed call is recorded as a test failure and
    // gives nullopt, so callers assert on the returned optional before they read it.
    template <class T> std::optional<T> dataOf(QCoro::Task<Result<T>> task) {
        auto result = runTask(std::move(task));
        if (!result || !result->isSuccess()) {
            ADD_FAILURE() << "the call failed: "
                          << (result ? result->error().value_or(QString()).toStdString() : "");
            return std::nullopt;
        }
        return *result->data();
    }

    // Must stay above the repository: members are built in this order, and the repository's
    // datasource is built from the service in here. Destruction runs the other way, so the
    // repository goes first.
    ApiHarness h;
    EventCalendarRepositoryImpl repository{
        std::make_shared<EventCalendarRemoteDatasource>(*h.service)};
};

QString generic() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

} // namespace

TEST(EventCalendarData, TheListAsksForTheRangeAndReadsRowsInTheirOrder) {
    CalendarData d;
    // The ids are deliberately out of order, so sorting anywhere between reply and result would
    // show up in the comparison below.
    d.h.backend.onJson("GET", "/calendar/events", 200,
                       envelope(QJsonArray{listRow("3"), listRow("1"), listRow("2")}));
    DevLogCapture log;
    const auto events = d.dataOf(
        d.repository.getEvents("2025-02-19", CalendarEventStatus::scheduled, "2025-04-10"));
    // Stops here when the call failed, because the loop below dereferences the optional.
    ASSERT_TRUE(events);
    QStringList ids;
    for (const EventCalendar& event : *events) {
        ids << event.id;
    }
    EXPECT_EQ(ids, (QStringList{"3", "1", "2"}));
    const QList<FakeHttpRequest> sent = d.h.backend.requestsTo("/calendar/events", "GET");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query.toString(QUrl::FullyEncoded),
              "from=2025-02-19&status=scheduled&to=2025-04-10");
    EXPECT_TRUE(log.lines.contains("EventCalendarRemoteDatasource: Events fetched: 3"));
}

// A reply that does not read fails the whole call with the handler's text.
TEST(EventCalendarData, ListRepliesThatDoNotRead) {
    struct Case {
        const char* name;
        QJsonValue body;
        bool success;
    };
    // A full row with just its start removed, so the missing start is the one thing that can make
    // it fail.
    QJsonObject noStart = listRow("2");
    noStart.remove("starts_at");
    // An empty list is a valid answer, but a single bad row fails the whole list: with row "1"
    // good and the second one unreadable, the caller gets an error and not one event.
    const Case cases[] = {
        {"empty list", envelope(QJsonArray{}), true},
        {"data an object", envelope(QJsonObject{{"id", 1}}), false},
        {"no data", QJsonObject{{"events", QJsonArray{}}}, false},
        {"one row without a start", envelope(QJsonArray{listRow("1"), noStart}), false},
        {"a row that is no object", envelope(QJsonArray{listRow("1"), 5}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarData d;
        d.h.backend.onJson("GET", "/calendar/events", 200, c.body);
        const Outcome outcome = d.outcomeOf(
            d.repository.getEvents("2025-03-01", CalendarEventStatus::scheduled, "2025-03-31"));
        EXPECT_EQ(outcome.success, c.success);
        // A reading failure carries the same general text for each of the bad bodies, so the
        // caller cannot tell from it which row or key was at fault.
        EXPECT_EQ(outcome.error, c.success ? QString() : generic());
    }
}

// Only 200 and 201 succeed. Another 2xx gives the call's fixed text; 4xx and 5xx arrive as
// raised errors and give ExceptionHandler's.
TEST(EventCalendarData, EveryCallsFixedTextAndTheHandlersTextForErrors) {
    using Call = std::function<Outcome(CalendarData&)>;
    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        // The body sent with the 2xx replies that have one. For 200 and 201 it must be readable by
        // the call under test; respond gets a plain message object without "data" and still
        // succeeds.
        QJsonValue okBody;
        Call call;
        const char* fixedText;
    };
    const Case cases[] = {
        {"list", "GET", "/calendar/events", envelope(QJsonArray{}),
         [](CalendarData& d) {
             return d.outcomeOf(d.repository.getEvents("2025-03-01", CalendarEventStatus::scheduled,
                                                       "2025-03-31"));
         },
         "Failed to fetch events"},
        {"detail", "GET", "/calendar/events/41", envelope(detailJson()),
         [](CalendarData& d) { return d.outcomeOf(d.repository.getEventDetail("41")); },
         "Failed to fetch event detail"},
        {"create", "POST", "/calendar/events", envelope(listRow("50")),
         [](CalendarData& d) { return d.outcomeOf(d.repository.createEvent(samplePayload())); },
         "Failed to create event"},
        {"update", "POST", "/calendar/events/41/update", envelope(listRow("41")),
         [](CalendarData& d) {
             return d.outcomeOf(d.repository.updateEvent("41", samplePayload()));
         },
         "Failed to update event"},
        {"respond", "POST", "/calendar/events/41/respond", QJsonObject{{"message", "ok"}},
         [](CalendarData& d) {
             return d.outcomeOf(d.repository.respondToEvent("41", EventRsvpResponse::accepted));
         },
         "Failed to send event response"},
        {"cancel series", "POST", "/calendar/events/41/cancel-series",
         envelope(QJsonObject{{"root_event_id", 41}, {"cancelled_count", 4}}),
         [](CalendarData& d) { return d.outcomeOf(d.repository.cancelSeries("41")); },
         "Failed to cancel event series"},
    };
    struct Reply {
        int status;
        bool withBody;
        QString expected; // empty: success
    };
    for (const Case& c : cases) {
        // Each call meets the same six replies. For "create", 200 and 201 succeed, 202 fails with
        // "Failed to create event" although its body is readable, 204 gives the same text with no
        // body, 500 without a body gives the handler's server text, and 422 passes on the message
        // from its body.
        for (const Reply& reply :
             {Reply{200, true, {}}, Reply{201, true, {}},
              Reply{202, true, QString::fromLatin1(c.fixedText)},
              Reply{204, false, QString::fromLatin1(c.fixedText)},
              Reply{500, false, QString::fromLatin1(ExceptionHandler::serverError)},
              Reply{422, true, QStringLiteral("Title is required")}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(reply.status));
            // A new harness for each pair of call and reply, so the request count at the end
            // belongs to this pair alone.
            CalendarData d;
            // Capturing by reference works because the call runs to its end inside this iteration,
            // while c and reply are still alive.
            d.h.backend.on(c.method, c.path, [&](const FakeHttpRequest&) {
                if (reply.status == 422) {
                    return FakeHttpReply::json(422, QJsonObject{{"message", "Title is required"}});
                }
                return reply.withBody ? FakeHttpReply::json(reply.status, c.okBody)
                                      : FakeHttpReply::empty(reply.status);
            });
            const Outcome outcome = c.call(d);
            // The expected text doubles as the success flag: empty means the call must succeed.
            EXPECT_EQ(outcome.success, reply.expected.isEmpty());
            EXPECT_EQ(outcome.error, reply.expected);
            EXPECT_EQ(d.h.backend.requestsTo(c.path, c.method).size(), 1) << "never retried";
        }
    }
}

TEST(EventCalendarData, CreateSendsTheThirteenKeysInOrderAsJson) {
    CalendarData d;
    d.h.backend.onJson("POST", "/calendar/events", 201, envelope(listRow("50")));
    DevLogCapture log;
    const auto created = d.dataOf(d.repository.createEvent(samplePayload()));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->id, "50");
    const QList<FakeHttpRequest> sent = d.h.backend.requestsTo("/calendar/events", "POST");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].header("content-type"), "application/json");
    // The body is compared as one string, so the order of the keys counts as well as their values.
    // The empty description is sent as "" and the unset rule as null; neither key is left out. The
    // start of 10:00 at +06:30 goes out as 03:30 with a Z.
    EXPECT_EQ(
        sent[0].body,
        R"({"title":"Stock count","description":"","location":"Yard B",)"
        R"("starts_at":"2025-03-12T03:30:00.000Z","ends_at":"2025-03-12T05:00:00.000Z",)"
        R"("is_all_day":false,"timezone":"Asia/Yangon","visibility":"public","color_code":"#2437E0",)"
        R"("type":"meeting","invitee_user_ids":["2","101"],)"
        R"("reminders":{"offset_minutes":15,"channel":"in_app"},"recurrence_rule":null})");
    EXPECT_TRUE(
        log.lines.contains("EventCalendarRemoteDatasource: EventCalendar create success: 50"));
}

TEST(EventCalendarData, UpdatePostsTheSamePayloadWithTheRuleToTheEventsUpdatePath) {
    CalendarData d;
    d.h.backend.onJson("POST", "/calendar/events/41/update", 200, envelope(listRow("41")));
    EventCalendarPayload payload = samplePayload();
    // An empty invitee list must still be sent, as [], which the body's ending below checks.
    payload.inviteeUserIds.clear();
    payload.recurrenceRule =
        QJsonObject{{"freq", "weekly"}, {"interval", 1}, {"by_day", QJsonArray{"mon", "fri"}}};
    const auto updated = d.dataOf(d.repository.updateEvent("41", payload));
    ASSERT_TRUE(updated);
    const QList<FakeHttpRequest> sent = d.h.backend.requestsTo("/calendar/events/41/update");
    ASSERT_EQ(sent.size(), 1);
    // The rule was written as freq, interval, by_day but arrives as by_day, freq, interval,
    // because QJsonObject keeps its keys sorted. The outer keys follow the payload's own order
    // instead, with the rule last, which is why comparing the ending is enough here.
    EXPECT_TRUE(sent[0].body.endsWith(
        R"("invitee_user_ids":[],"reminders":{"offset_minutes":15,"channel":"in_app"},)"
        R"("recurrence_rule":{"by_day":["mon","fri"],"freq":"weekly","interval":1}})"))
        << sent[0].body.toStdString();
}

TEST(EventCalendarData, AReplyGoesAsTheOneMultipartFieldResponse) {
    CalendarData d;
    // An empty object is enough for success: the call needs nothing from the reply's body.
    d.h.backend.onJson("POST", "/calendar/events/41/respond", 200, QJsonObject{});
    DevLogCapture log;
    const Outcome outcome =
        d.outcomeOf(d.repository.respondToEvent("41", EventRsvpResponse::tentative));
    EXPECT_TRUE(outcome.success);
    const QList<FakeHttpRequest> sent = d.h.backend.requestsTo("/calendar/events/41/respond");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].header("content-type").startsWith("multipart/form-data"));
    const QList<FakeHttpPart> parts = sent[0].multipartParts();
    // One part and no more, so nothing such as the event id travels beside the answer; the id is
    // in the path.
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].name, "response");
    EXPECT_EQ(parts[0].body, "tentative");
    EXPECT_TRUE(
        log.lines.contains("EventCalendarRemoteDatasource: Event response sent: 41 -> tentative"));
}

TEST(EventCalendarData, CancelSeriesPostsAnEmptyObjectAndReadsANumericRootAlone) {
    CalendarData d;
    d.h.backend.onJson("POST", "/calendar/events/41/cancel-series", 200,
                       jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                   QStringLiteral("records/cancel_series.json")));
    const auto cancelled = d.dataOf(d.repository.cancelSeries("41"));
    ASSERT_TRUE(cancelled);
    // The root id comes out as text and the count as 0.
    EXPECT_EQ(*cancelled, (CancelSeriesResult{"7", 0}));
    const QList<FakeHttpRequest> sent = d.h.backend.requestsTo("/calendar/events/41/cancel-series");
    ASSERT_EQ(sent.size(), 1);
    // The body is an empty JSON object, not an empty body.
    EXPECT_EQ(sent[0].body, "{}");
}

TEST(EventCalendarData, DetailAndIdsThatCannotBeAPath) {
    CalendarData d;
    // The detail sits inside an array here. A detail must be an object directly under "data", so
    // this call fails with the general text.
    d.h.backend.onJson("GET", "/calendar/events/41", 200, envelope(QJsonArray{detailJson()}));
    EXPECT_EQ(d.outcomeOf(d.repository.getEventDetail("41")).error, generic());
    // The placeholder route answers ids other than 41. An id with a slash is percent-encoded to
    // a%2Fb and so stays one path segment; unencoded it would name a deeper path.
    d.h.backend.onJson("GET", "/calendar/events/{id}", 200, envelope(detailJson()));
    const auto read = d.dataOf(d.repository.getEventDetail("a/b"));
    ASSERT_TRUE(read);
    // The id comes from the reply's body, not from the id that was asked for: "a/b" was requested
    // and "41" is read.
    EXPECT_EQ(read->id, "41");
    EXPECT_EQ(d.h.backend.requests().last().rawPath, "/calendar/events/a%2Fb");
    // Percent-encoding cannot help these: an empty id leaves no segment, and "." and ".." are dot
    // segments that URL handling resolves away, so the request would reach another path.
    for (const char* id : {"", ".", ".."}) {
        SCOPED_TRACE(id);
        const Outcome outcome = d.outcomeOf(d.repository.getEventDetail(QString::fromLatin1(id)));
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.error, generic());
    }
    // The two are the array reply and the "a/b" request; the three refused ids add none.
    EXPECT_EQ(d.h.backend.requests().size(), 2) << "refused ids send nothing";
}

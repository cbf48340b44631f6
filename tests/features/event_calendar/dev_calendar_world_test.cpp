/*
 * Checks the development backend's calendar from the client side, through the real HTTP client and
 * repository and a live socket subscription. The fixture seeds the backend, signs one user in and
 * shares that token between HTTP calls and channel authorisation. One test only reads the seeded
 * events; the other creates, updates, answers and cancels, and after the writes looks both at the
 * stored events and at the event names heard on the socket. Seeded dates move with the real clock,
 * so expectations are relative to today.
 */
#include "socket_harness.h"

#include "base_repositories/api/base_api_service.h"
#include "core/socket/socket_channels.h"
#include "dev_accounts.h"
#include "dev_world.h"
#include "features/event_calendar/data/datasources/event_calendar_remote_datasource.h"
#include "features/event_calendar/data/repositories/event_calendar_repository_impl.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The dev backend's calendar as the app's own client reads it, with the owner of Shwe Pyi
// signed in and listening on his private channel.
class DevCalendarWorldTest : public ::testing::Test {
protected:
    // The order matters: the world must be seeded before the user can be looked up, and the token
    // must exist before the socket and the HTTP client can use it.
    DevCalendarWorldTest() {
        seedWorld(socket.backend);
        DevAccounts& accounts = DevAccounts::of(socket.backend);
        DevAccounts::User* user =
            accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
        me = user->id;
        const QString token = accounts.signIn(*user, QStringLiteral("calendar-device"),
                                              QStringLiteral("desktop"), QStringLiteral("Desk"));
        socket.tokens->setToken(token);
        // Private channels are authorised by the backend against this same token, so listen()
        // would never be confirmed without it.
        socket.backend.setBroadcastAuthBearer(true, token);
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.links = socket.links;
        config.timeSource = &socket.time;
        // Always draws the largest allowed value, which keeps anything the client randomises the
        // same on each run.
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
        repository = std::make_unique<EventCalendarRepositoryImpl>(
            std::make_shared<EventCalendarRemoteDatasource>(*api));
    }

    // Connects, subscribes and then waits for the confirmation, because an event sent before that
    // could be missed. Call it before the first write whose broadcast is to be checked.
    void listen() {
        ASSERT_TRUE(socket.connect());
        ReverbHandlerMap handlers;
        for (const char* event : {"NewEventCalendar", "CalendarEventUpdated",
                                  "CalendarEventCancelled", "CalendarSeriesCancelled"}) {
            handlers.emplace_back(QString::fromLatin1(event),
                                  ReverbEventHandler([this, event](const QJsonValue&) {
                                      // Only the name is recorded, not the payload. Capturing
                                      // `event` by value is fine, as it points to a string literal
                                      // that outlives the loop.
                                      heard << QString::fromLatin1(event);
                                  }));
        }
        subscription = socket.subscribe(SocketChannels::privateUser(me), handlers);
        ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(me)));
    }

    // A month either side of today: the seeded events lie within it whatever the date.
    QList<EventCalendar> shown() {
        // Only scheduled events are requested, so a cancelled one disappears from this list even
        // if the backend still stores it.
        const QDate today = QDate::currentDate();
        auto result = runTask(repository->getEvents(today.addDays(-30).toString(Qt::ISODate),
                                                    CalendarEventStatus::scheduled,
                                                    today.addDays(30).toString(Qt::ISODate)));
        // A failed or missing answer is recorded as a test failure and then gives an empty list,
        // so callers can go on without checking for it.
        EXPECT_TRUE(result && result->isSuccess())
            << (result ? result->error().value_or(QString()).toStdString() : "no answer");
        return result && result->isSuccess() ? *result->data() : QList<EventCalendar>{};
    }
    // The pointer leads into the list that was passed in, so that list must outlive it. Keep the
    // result of shown() in a variable first; passing the call directly would leave the pointer
    // dangling.
    static const EventCalendar* titled(const QList<EventCalendar>& events, const QString& title) {
        const auto found = std::find_if(events.begin(), events.end(),
                                        [&](const EventCalendar& e) { return e.title == title; });
        return found == events.end() ? nullptr : &*found;
    }
    static qsizetype countTitled(const QList<EventCalendar>& events, const QString& title) {
        return std::count_if(events.begin(), events.end(),
                             [&](const EventCalendar& e) { return e.title == title; });
    }

    // Declared first so that it is destroyed last: the client and the subscription below both
    // depend on it.
    SocketHarness socket;
    QString me;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<EventCalendarRepositoryImpl> repository;
    ReverbChannelSubscription subscription;
    QStringList heard;
};

} // namespace

TEST_F(DevCalendarWorldTest, TheSeededMonthReadsWholeAndHoldsEveryKindOfEvent) {
    const QList<EventCalendar> events = shown();
    EXPECT_GE(events.size(), 30);
    // Lower bounds are used because how many occurrences fall within the window depends on the day
    // the test runs.
    EXPECT_GE(countTitled(events, "Daily stand-up"), 10) << "a daily series, expanded";
    EXPECT_GE(countTitled(events, "Weekly sales review"), 4) << "a weekly series, expanded";
    const EventCalendar* pricing = titled(events, "Pricing committee");
    ASSERT_TRUE(pricing);
    EXPECT_EQ(pricing->myResponse, "pending");
    EXPECT_FALSE(pricing->isOrganizer);
    // 23400 seconds is 6:30 hours. Both days are taken at that offset because the UTC date can
    // differ: 20:00 UTC is already 02:30 on the next day there.
    EXPECT_EQ(pricing->startsAt.toOffsetFromUtc(23400).date(),
              QDateTime::currentDateTimeUtc().toOffsetFromUtc(23400).date().addDays(1));
    const EventCalendar* holiday = titled(events, "Full moon day (office closed)");
    ASSERT_TRUE(holiday);
    EXPECT_TRUE(holiday->isAllDay);
    const EventCalendar* night = titled(events, "Stock take, night shift");
    ASSERT_TRUE(night);
    // The shift ends exactly at midnight, which is 17:30 in UTC, so it covers the case of an end
    // that falls on the following day.
    EXPECT_EQ(night->endsAt.toOffsetFromUtc(23400).time(), QTime(0, 0));
    const EventCalendar* expo = titled(events, "Myanmar Build Expo");
    ASSERT_TRUE(expo);
    // daysTo() counts changes of date, so 2 means that at least three calendar days are touched.
    EXPECT_GE(expo->startsAt.daysTo(expo->endsAt), 2);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const EventCalendar& e) { return e.isOrganizer; }));
    QStringList replies;
    for (const EventCalendar& event : events) {
        for (const EventInvitee& guest : event.invitees) {
            // A guest without a response adds an empty string, which matches none of the four
            // replies looked for below.
            replies << guest.response.value_or(QString());
        }
    }
    for (const char* reply : {"accepted", "declined", "tentative", "pending"}) {
        EXPECT_TRUE(replies.contains(QString::fromLatin1(reply))) << reply;
    }

    const EventCalendar* procurement = titled(events, "Procurement weekly");
    ASSERT_TRUE(procurement);
    auto detail = runTask(repository->getEventDetail(procurement->id));
    ASSERT_TRUE(detail && detail->isSuccess());
    EXPECT_EQ(detail->data()->meetingMinuteId, "9001");
    EXPECT_EQ(detail->data()->reminders.size(), 2);
}

TEST_F(DevCalendarWorldTest, WritesChangeTheStoreAndTellTheUsersChannel) {
    // Comes before the first write, so that the broadcast of the creation isn't missed.
    listen();
    EventCalendarPayload payload;
    payload.title = QStringLiteral("Cement delivery check");
    payload.startsAt = QDateTime::currentDateTimeUtc().addDays(1);
    payload.endsAt = payload.startsAt.addSecs(1800);
    payload.colorCode = QStringLiteral("#12AB34");
    payload.type = QStringLiteral("meeting");
    payload.inviteeUserIds = {QStringLiteral("101")};
    payload.reminders = 10;
    payload.recurrenceRule = QJsonObject{{"freq", "daily"}, {"interval", 1}};
    auto created = runTask(repository->createEvent(payload));
    ASSERT_TRUE(created && created->isSuccess());
    EXPECT_TRUE(created->data()->isOrganizer);
    EXPECT_GE(countTitled(shown(), "Cement delivery check"), 1);
    ASSERT_TRUE(SocketHarness::spin([&] { return heard.contains("NewEventCalendar"); }));

    // The same payload is sent again with a new title, the all-day flag set and no recurrence
    // rule. The other fields keep their values.
    payload.title = QStringLiteral("Cement delivery check (moved)");
    payload.recurrenceRule.reset();
    payload.isAllDay = true;
    auto updated = runTask(repository->updateEvent(created->data()->id, payload));
    ASSERT_TRUE(updated && updated->isSuccess());
    auto detail = runTask(repository->getEventDetail(created->data()->id));
    ASSERT_TRUE(detail && detail->isSuccess());
    EXPECT_EQ(detail->data()->title, "Cement delivery check (moved)");
    EXPECT_TRUE(detail->data()->isAllDay) << "the all-day flag is stored";
    ASSERT_TRUE(SocketHarness::spin([&] { return heard.contains("CalendarEventUpdated"); }));

    // Kept in a variable because `pricing` points into it. The id is copied out, as it is needed
    // again at the end.
    const QList<EventCalendar> before = shown();
    const EventCalendar* pricing = titled(before, "Pricing committee");
    ASSERT_TRUE(pricing);
    const QString pricingId = pricing->id;
    // The update above has already left a CalendarEventUpdated here. Without clearing it, the wait
    // after the reply would succeed at once and prove nothing.
    heard.clear();
    auto replied = runTask(repository->respondToEvent(pricingId, EventRsvpResponse::tentative));
    ASSERT_TRUE(replied && replied->isSuccess());
    const QList<EventCalendar> replies = shown();
    const EventCalendar* answered = titled(replies, "Pricing committee");
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->myResponse, "tentative");
    ASSERT_TRUE(SocketHarness::spin([&] { return heard.contains("CalendarEventUpdated"); }));

    auto cancelled = runTask(repository->cancelSeries(created->data()->id));
    ASSERT_TRUE(cancelled && cancelled->isSuccess());
    EXPECT_EQ(cancelled->data()->rootEventId, created->data()->id);
    // More than one occurrence is cancelled although the update carried no recurrence rule, so
    // that update didn't reduce the series to a single event.
    EXPECT_EQ(cancelled->data()->cancelledCount, 14);
    const QList<EventCalendar> after = shown();
    // Both titles are checked because occurrences may carry the original or the changed one, and
    // none of either may remain scheduled.
    EXPECT_EQ(countTitled(after, "Cement delivery check"), 0);
    EXPECT_EQ(countTitled(after, "Cement delivery check (moved)"), 0);
    ASSERT_TRUE(SocketHarness::spin([&] { return heard.contains("CalendarSeriesCancelled"); }));

    auto refused = runTask(repository->cancelSeries(pricingId));
    // Makes sure that an answer came back at all, so the refusal below isn't confused with a
    // request that never finished.
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->isSuccess()) << "only the organiser cancels";
}

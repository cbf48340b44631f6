/*
 * Exercises the calendar's providers and notifiers as a page would use them: month navigation,
 * loading the event list, refreshing it on socket events, cancelling a series and loading a
 * detail. The real API service and socket talk over loopback to a fake backend, and the API
 * service, the socket harness and the provider container share one virtual clock. The fixture
 * answers list requests from tables the tests fill, and can hold replies back so that a test
 * chooses the order in which they arrive. Several tests depend on provider lifetime: the list's
 * state and socket subscription last while something listens to it.
 */
#include "socket_harness.h"

#include "base_repositories/api/base_api_service.h"
#include "core/socket/socket_channels.h"
#include "core/types/api_message_exception.h"
#include "features/event_calendar/data/datasources/event_calendar_remote_datasource.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "framework/state/provider_container.h"
#include "json_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The id that ends the channel name private-App.Models.User.1, which the subscription tests expect
// word for word.
const QString kUser = QStringLiteral("1");

// A full fixture row with its own id and title, so the other keys stay as the fixture has them.
QJsonObject eventRow(const QString& id, const QString& title = QStringLiteral("Event")) {
    QJsonObject json = jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                   QStringLiteral("records/row.json"))
                           .toObject();
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("title"), title);
    return json;
}

// Builds a local time, midnight unless told otherwise. The notifiers under test keep their dates
// in local time, so expected values are written the same way.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The calendar's state in a session container: the real repository over loopback to the
// fake backend, the real socket on it, virtual time. The event list answers from `rows` by
// the asked "from" date; a request `hold` matches waits for release().
class CalendarStateTest : public ::testing::Test {
protected:
    // Wires the backend, the API service and the container, in that order. The handlers capture
    // this and read rows, failing and hold at the moment a request arrives, so tests may change
    // those at any time after construction.
    CalendarStateTest() {
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.links = socket.links;
        config.timeSource = &socket.time;
        // Takes the largest value on each draw, so whatever the service randomises comes out the
        // same in each run.
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
        socket.backend.onDeferred(
            "GET", "/calendar/events",
            [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                const QString from = request.query.queryItemValue(QStringLiteral("from"));
                // The reply is built when the request arrives, before the decision to hold it. A
                // held reply therefore carries the rows of that moment, even if the test changes
                // them before releasing it.
                FakeHttpReply reply =
                    failing.contains(from)
                        ? FakeHttpReply::json(500, QJsonObject{{"message", "calendar is down"}})
                        : FakeHttpReply::json(200, QJsonObject{{"data", rows.value(from)}});
                // An empty hold means nothing is held, which is the state each test starts in.
                if (hold && hold(request)) {
                    held.append({responder, reply});
                } else {
                    responder->send(reply);
                }
            });
        // The datasource is the one provider replaced here; the notifiers and whatever else lies
        // above it are the real ones.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                eventCalendarDatasourceProvider.overrideWith(
                    [this](Ref&) { return std::make_shared<EventCalendarRemoteDatasource>(*api); }),
            },
            &socket.time);
        // Stands in for an open page. While this subscription lives the list keeps its state;
        // closing it is how a test leaves the page.
        watchingList = container->listen(eventListProvider, [](const EventListState&) {});
    }

    // Looked up on each use and not stored, because the provider is rebuilt after it has been
    // dropped and a stored reference would then dangle.
    EventListNotifier& list() { return container->read(eventListProvider); }
    EventCalendarUiNotifier& ui() { return container->read(eventCalendarUiProvider); }

    QStringList shownIds() {
        QStringList ids;
        for (const EventCalendarUiModel& event : list().state().events) {
            ids << event.id;
        }
        return ids;
    }
    // The list requests since the last clearRequests, as readable query strings. Tests use their
    // number as well as their text.
    QStringList listQueries() const {
        QStringList queries;
        for (const FakeHttpRequest& request : socket.backend.requestsTo("/calendar/events")) {
            queries << request.query.toString(QUrl::FullyDecoded);
        }
        return queries;
    }
    // Waits until the fetch has finished, whether it succeeded or failed, so the state can be
    // checked right after it.
    void fetch(const QString& from, const QString& to) {
        QCoro::Task<void> fetching = list().fetchEvents(from, to);
        // A failed assertion leaves this helper, not the test that called it.
        ASSERT_TRUE(SocketHarness::spin([&] { return fetching.isReady(); }));
    }
    // Lets what is in flight arrive, so "nothing happened" is really nothing.
    static void settle() {
        // The condition never holds, so this keeps handling events for the full limit of 50 and
        // then returns.
        SocketHarness::spin([] { return false; }, 50);
    }
    // Connects first if needed, then waits both for the notifier's task and for the channel to be
    // confirmed. Without the last wait, an event pushed straight afterwards could come before the
    // subscription is in place.
    void subscribe() {
        if (!socket.service->isConnected()) {
            ASSERT_TRUE(socket.connect());
        }
        QCoro::Task<void> subscribing = list().subscribeToSocket(socket.service, kUser);
        ASSERT_TRUE(SocketHarness::spin([&] { return subscribing.isReady(); }));
        ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kUser)));
    }
    void release(int index) {
        // Taking an entry out moves the later ones down by one, so tests that release several go
        // from the highest index to the lowest.
        Held answer = held.takeAt(index);
        // The pointer turns null if the responder was destroyed in the meantime, for instance
        // because its request is gone.
        ASSERT_TRUE(answer.responder);
        answer.responder->send(answer.reply);
    }

    // A finished reply together with the responder that is still waiting to send it.
    struct Held {
        QPointer<FakeHttpResponder> responder;
        FakeHttpReply reply;
    };

    // First so that it is destroyed last: the API service is built on its backend and clock, and
    // the container uses the service. The list subscription, declared last, is closed before any
    // of them.
    SocketHarness socket;
    std::unique_ptr<BaseAPIService> api;
    // Keyed by the asked "from" date. A date that is not in here answers 200 with an empty list,
    // not an error.
    QHash<QString, QJsonArray> rows;
    // The "from" dates that answer 500. This is looked at before rows, so a date in both fails.
    QSet<QString> failing;
    std::function<bool(const FakeHttpRequest&)> hold;
    // In order of arrival at the backend, which is what the index given to release refers to.
    QList<Held> held;
    std::unique_ptr<ProviderContainer> container;
    // What the page keeps alive.
    ProviderSubscription watchingList;
};

TEST_F(CalendarStateTest, MonthNavigation) {
    struct Case {
        const char* name;
        QDateTime shown;
        std::function<void(EventCalendarUiNotifier&)> act;
        QDateTime expected;
    };
    // Both year ends are covered, since stepping the month has to change the year as well. The
    // results are all at midnight on the first of the month.
    const Case cases[] = {
        {"next from March", local(2025, 3, 1), [](auto& n) { n.navigateToNextMonth(); },
         local(2025, 4, 1)},
        {"previous from March", local(2025, 3, 1), [](auto& n) { n.navigateToPreviousMonth(); },
         local(2025, 2, 1)},
        {"December to January", local(2025, 12, 1), [](auto& n) { n.navigateToNextMonth(); },
         local(2026, 1, 1)},
        {"January to December", local(2025, 1, 1), [](auto& n) { n.navigateToPreviousMonth(); },
         local(2024, 12, 1)},
        {"next from the 31st", local(2025, 1, 1),
         [](auto& n) {
             // Going to 31 January stores 1 January, so the next month is 1 February. Stepping
             // from the 31st itself would meet a February that has no such day.
             n.goTo(local(2025, 1, 31, 9));
             n.navigateToNextMonth();
         },
         local(2025, 2, 1)},
        {"go to a day", local(2025, 3, 1), [](auto& n) { n.goTo(local(2025, 7, 19, 14, 30)); },
         local(2025, 7, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one notifier, so each sets its own starting month first.
        ui().setDisplayedMonth(c.shown);
        c.act(ui());
        EXPECT_EQ(ui().state().displayedMonth, c.expected);
    }
}

TEST_F(CalendarStateTest, SettingTheShownMonthPublishesOnlyForAnotherMonth) {
    ui().setDisplayedMonth(local(2025, 3, 1));
    EventCalendarUiModel popup;
    popup.id = QStringLiteral("41");
    // Opened before the month changes, to show at the end that changing the month leaves the
    // pop-up alone.
    ui().showPopup(popup);
    int published = 0;
    // Registered after the setup, so the counter sees just the calls below.
    ProviderSubscription counting = container->listen(
        eventCalendarUiProvider, [&](const EventCalendarUiState&) { ++published; });
    // 27 March at 18:45 is in the month already shown: nothing is published and the stored value
    // stays 1 March at midnight.
    ui().setDisplayedMonth(local(2025, 3, 27, 18, 45));
    EXPECT_EQ(published, 0);
    EXPECT_EQ(ui().state().displayedMonth, local(2025, 3, 1));
    ui().setDisplayedMonth(local(2025, 5, 1));
    EXPECT_EQ(published, 1);
    EXPECT_EQ(ui().state().displayedMonth, local(2025, 5, 1));
    ASSERT_TRUE(ui().state().popupEvent);
    EXPECT_EQ(ui().state().popupEvent->id, "41");
}

TEST_F(CalendarStateTest, TodayResetsTheViewAndThePopupWhileSelectingOnlyClosesThePopup) {
    // Sets the clock to 9:15 local time, handed over as UTC. The selected date after goToToday
    // must come back as that same local time.
    socket.time.setNow(QDateTime(QDate(2025, 3, 12), QTime(9, 15)).toUTC());
    EventCalendarUiModel popup;
    popup.id = QStringLiteral("41");

    // Moves the month, the panel and the pop-up all away from their defaults, so the reset has
    // something to undo in each.
    ui().goTo(local(2024, 8, 5));
    ui().toggleView(false);
    ui().showPopup(popup);
    ui().goToToday();
    // Compares the whole state with a fresh one, so a field that goToToday forgot to reset would
    // be caught too.
    EXPECT_EQ(ui().state(), EventCalendarUiState::initialAt(socket.time.now()));
    EXPECT_EQ(ui().state().selectedDate, local(2025, 3, 12, 9, 15));
    EXPECT_EQ(ui().state().displayedMonth, local(2025, 3, 1));
    EXPECT_TRUE(ui().state().isDayView);
    EXPECT_FALSE(ui().state().popupEvent);

    ui().showPopup(popup);
    ui().toggleView(false);
    EXPECT_TRUE(ui().state().popupEvent) << "toggling the panel keeps the pop-up";
    // Selecting a day closes the pop-up and keeps its time of 8:00, while the shown month and the
    // day panel stay as they were.
    ui().selectDate(local(2025, 3, 20, 8));
    EXPECT_FALSE(ui().state().popupEvent);
    EXPECT_EQ(ui().state().selectedDate, local(2025, 3, 20, 8));
    EXPECT_EQ(ui().state().displayedMonth, local(2025, 3, 1));
    EXPECT_FALSE(ui().state().isDayView);
    ui().showPopup(popup);
    ui().goTo(local(2025, 4, 2));
    EXPECT_FALSE(ui().state().popupEvent);
    EXPECT_FALSE(ui().state().isDayView) << "goTo keeps the panel";
}

TEST_F(CalendarStateTest, RowsBecomeViewModelsInLocalTimeWithTheirColourOrTheFallback) {
    struct Case {
        const char* name;
        QJsonValue code;
        QRgb expected;
    };
    QJsonArray shown;
    // Six hex digits are accepted with or without the hash and made opaque: 12ab34 becomes
    // 0xFF12AB34. Everything else in the table, including the short form #123, gives the fallback
    // 0xFF2437E0.
    const Case cases[] = {
        {"with hash", "#12ab34", 0xFF12AB34},
        {"without hash", "12ab34", 0xFF12AB34},
        {"three digits", "#123", 0xFF2437E0},
        {"none", QJsonValue::Null, 0xFF2437E0},
        {"empty", "", 0xFF2437E0},
        {"not hex", "#12ab3z", 0xFF2437E0},
    };
    // Rows go in the order of the cases, so event i in the result belongs to case i.
    for (qsizetype i = 0; i < std::size(cases); ++i) {
        QJsonObject json = eventRow(QString::number(i));
        json.insert("color_code", cases[i].code);
        shown.append(json);
    }
    rows.insert("2025-02-19", shown);
    fetch("2025-02-19", "2025-04-10");
    const QList<EventCalendarUiModel>& events = list().state().events;
    // Guards the indexing below; a dropped row would shift or shorten the list.
    ASSERT_EQ(events.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(events[i].color.rgba(), cases[i].expected);
    }
    EXPECT_EQ(events[0].start, QDateTime(QDate(2025, 3, 12), QTime(3, 30), Qt::UTC).toLocalTime());
    // The expected start goes through the same conversion, so the test holds in any time zone,
    // including those where 03:30 UTC falls on the day before.
    const QDateTime localStart = QDateTime(QDate(2025, 3, 12), QTime(3, 30), Qt::UTC).toLocalTime();
    EXPECT_EQ(events[0].start.date(), localStart.date()) << "shown on the local day";
    EXPECT_EQ(events[0].start.time(), localStart.time());
    EXPECT_EQ(events[0].location, "Room 2");
    EXPECT_EQ(events[0].type, "meeting");
    EXPECT_EQ(events[0].myResponse, "accepted");
    EXPECT_TRUE(events[0].isOrganizer);
}

TEST_F(CalendarStateTest, AFailedFetchKeepsTheShownEventsAndTheNextOneClearsTheError) {
    rows.insert("2025-02-19", QJsonArray{eventRow("1"), eventRow("2")});
    fetch("2025-02-19", "2025-04-10");
    ASSERT_EQ(shownIds(), (QStringList{"1", "2"}));
    // From now on this range answers 500, while the first range's events are on display.
    failing.insert("2025-03-22");
    fetch("2025-03-22", "2025-05-10");
    EXPECT_EQ(shownIds(), (QStringList{"1", "2"}));
    // The text is the message from the 500 reply's body.
    EXPECT_EQ(list().state().error, "calendar is down");
    rows.insert("2025-03-22", QJsonArray{eventRow("3")});
    failing.clear();
    fetch("2025-03-22", "2025-05-10");
    // The new range replaces the earlier rows and is not added to them.
    EXPECT_EQ(shownIds(), QStringList{"3"});
    EXPECT_FALSE(list().state().error);
}

// March, then April, then May asked quickly and answered out of order: only May shows.
TEST_F(CalendarStateTest, OverlappingFetchesPublishOnlyTheNewest) {
    rows.insert("2025-02-19", QJsonArray{eventRow("march")});
    rows.insert("2025-03-22", QJsonArray{eventRow("april")});
    rows.insert("2025-04-21", QJsonArray{eventRow("may")});
    // The oldest fetch is made to fail, so that the test covers a late error as well as a late
    // success.
    failing.insert("2025-02-19");
    hold = [](const FakeHttpRequest&) { return true; };
    // The tasks are kept and not awaited, so all three requests are open at once.
    QCoro::Task<void> march = list().fetchEvents("2025-02-19", "2025-04-10");
    QCoro::Task<void> april = list().fetchEvents("2025-03-22", "2025-05-10");
    QCoro::Task<void> may = list().fetchEvents("2025-04-21", "2025-06-10");
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 3; }));
    // Index 2 is the request that arrived last, so May is answered before the other two.
    release(2);
    ASSERT_TRUE(SocketHarness::spin([&] { return may.isReady(); }));
    EXPECT_EQ(shownIds(), QStringList{"may"});
    release(1);
    release(0);
    // The overtaken fetches must still finish: their results are dropped, but whoever awaits them
    // is not left waiting.
    ASSERT_TRUE(SocketHarness::spin([&] { return april.isReady() && march.isReady(); }));
    EXPECT_EQ(shownIds(), QStringList{"may"});
    EXPECT_FALSE(list().state().error) << "an older fetch's failure is dropped too";
}

TEST_F(CalendarStateTest, EachCalendarSocketEventRefetchesTheLastRangeWithoutPatching) {
    subscribe();
    const QString channel = SocketChannels::privateUser(kUser);
    // No range has been asked for yet, so the event has nothing to repeat and must not cause a
    // request.
    socket.backend.pushEvent(channel, "CalendarEventUpdated", QJsonObject{{"id", 41}});
    settle();
    EXPECT_TRUE(listQueries().isEmpty()) << "nothing to refetch before the first fetch";

    rows.insert("2025-02-19", QJsonArray{eventRow("1")});
    fetch("2025-02-19", "2025-04-10");
    for (const char* event : {"NewEventCalendar", "CalendarEventUpdated", "CalendarEventCancelled",
                              "CalendarSeriesCancelled"}) {
        SCOPED_TRACE(event);
        const QString line = QStringLiteral("EventListNotifier: ") + QString::fromLatin1(event) +
                             QStringLiteral(" received — refreshing range");
        // The log keeps growing through the loop and the extra fetches, so the line is counted
        // before and after.
        const int before = socket.countLog(line);
        // Leaves just the refetch in the record, which makes the exact query comparison below
        // possible.
        socket.backend.clearRequests();
        // The second row is named after the socket event, so its appearance proves that this very
        // event led to a new request.
        rows.insert("2025-02-19", QJsonArray{eventRow("1"), eventRow(QString::fromLatin1(event))});
        // Whatever the payload holds, it is never read.
        socket.backend.pushEvent(channel, QString::fromLatin1(event), QJsonValue("not json {"));
        ASSERT_TRUE(SocketHarness::spin([&] { return shownIds().size() == 2; }));
        EXPECT_EQ(listQueries(), QStringList{"from=2025-02-19&status=scheduled&to=2025-04-10"});
        EXPECT_EQ(shownIds(), (QStringList{"1", QString::fromLatin1(event)}));
        EXPECT_EQ(socket.countLog(line), before + 1);
        // Goes back to one row, so that two shown rows in the next round can only come from that
        // round's refetch.
        rows.insert("2025-02-19", QJsonArray{eventRow("1")});
        fetch("2025-02-19", "2025-04-10");
    }
    socket.backend.clearRequests();
    // Same channel, different event name: being subscribed is not enough to trigger a refetch.
    socket.backend.pushEvent(channel, "NotificationCreated", QJsonObject{});
    settle();
    EXPECT_TRUE(listQueries().isEmpty()) << "other events of the channel are not the calendar's";
}

// A refetch started by a socket event is a newer fetch: the slow reply before it is dropped.
TEST_F(CalendarStateTest, ASocketRefetchOvertakesTheSlowerFetchBeforeIt) {
    subscribe();
    rows.insert("2025-02-19", QJsonArray{eventRow("old")});
    hold = [](const FakeHttpRequest&) { return true; };
    // This reply is built and held with one row, "old". The change to rows further down does not
    // reach it.
    QCoro::Task<void> first = list().fetchEvents("2025-02-19", "2025-04-10");
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 1; }));
    rows.insert("2025-02-19", QJsonArray{eventRow("old"), eventRow("new")});
    // The held reply was made before the change; the refetch's sees it.
    socket.backend.pushEvent(SocketChannels::privateUser(kUser), "NewEventCalendar", QJsonObject{});
    // A second held request shows that the refetch does not wait for the first one to be answered.
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 2; }));
    // The newer reply goes first and shows both rows. The older one, released next, must not bring
    // the list back to one.
    release(1);
    ASSERT_TRUE(SocketHarness::spin([&] { return shownIds().size() == 2; }));
    release(0);
    ASSERT_TRUE(SocketHarness::spin([&] { return first.isReady(); }));
    EXPECT_EQ(shownIds(), (QStringList{"old", "new"}));
}

TEST_F(CalendarStateTest, AReconnectionRefetchesAtMostOnceInFiveSeconds) {
    subscribe();
    rows.insert("2025-02-19", QJsonArray{eventRow("1")});
    fetch("2025-02-19", "2025-04-10");
    // Drops the connection and steps the virtual clock until the socket is back. At 250 ms a step
    // and at most 80 steps, it allows 20 virtual seconds.
    const auto reconnect = [&] {
        socket.backend.dropAllConnections();
        // The loss has to be noticed first; otherwise the loop below would see the old connection
        // as still up and end at once.
        ASSERT_TRUE(SocketHarness::spin([&] { return !socket.service->isConnected(); }));
        for (int i = 0; i < 80 && !socket.service->isConnected(); ++i) {
            socket.advance(250);
            SocketHarness::spin([&] { return socket.service->isConnected(); }, 100);
        }
        ASSERT_TRUE(socket.service->isConnected());
        // Gives a refetch time to arrive, which matters most where none is expected.
        settle();
    };
    socket.backend.clearRequests();
    reconnect();
    // Taken after the first reconnection, as the start of the five seconds that the next check
    // measures.
    const std::int64_t firstAt = socket.time.elapsedMs();
    ASSERT_TRUE(SocketHarness::spin([&] { return listQueries().size() == 1; }));
    EXPECT_EQ(listQueries(), QStringList{"from=2025-02-19&status=scheduled&to=2025-04-10"});

    reconnect();
    // Checks the test's own premise: had the second reconnection taken five virtual seconds or
    // more, a missing refetch would prove nothing.
    ASSERT_LT(socket.time.elapsedMs() - firstAt, 5000) << "the second reconnection came too late";
    EXPECT_EQ(listQueries().size(), 1);

    // Puts the clock past the window, so the third reconnection may refetch and the total becomes
    // two.
    socket.advance(5000);
    reconnect();
    ASSERT_TRUE(SocketHarness::spin([&] { return listQueries().size() == 2; }));
}

TEST_F(CalendarStateTest, SubscribingTwiceOrWithoutAUserHoldsOneSubscription) {
    ASSERT_TRUE(socket.connect());
    // With an empty user id the task still finishes and leaves one log line, but no subscription.
    QCoro::Task<void> none = list().subscribeToSocket(socket.service, QString());
    ASSERT_TRUE(SocketHarness::spin([&] { return none.isReady(); }));
    EXPECT_EQ(
        socket.countLog("EventListNotifier: subscribeToSocket called with empty userId — skipping"),
        1);
    subscribe();
    QCoro::Task<void> again = list().subscribeToSocket(socket.service, kUser);
    ASSERT_TRUE(SocketHarness::spin([&] { return again.isReady(); }));
    EXPECT_EQ(socket.countLog("EventListNotifier: Already subscribed, skipping"), 1);
    EXPECT_EQ(socket.countLog("EventListNotifier: Subscribed to private-App.Models.User.1"), 1);
    // Asks the backend for its view: after three calls it holds a single subscription.
    EXPECT_EQ(socket.backend.subscriptions(), QStringList{"private-App.Models.User.1"});
}

TEST_F(CalendarStateTest, LeavingThePageUnsubscribesAndLaterEventsFetchNothing) {
    subscribe();
    rows.insert("2025-02-19", QJsonArray{eventRow("1")});
    fetch("2025-02-19", "2025-04-10");
    // Closing the last listener is what leaving the page amounts to; nothing calls an unsubscribe
    // directly.
    watchingList.close();
    // Moves the clock by nothing, which lets work that is already due run, such as the drop of the
    // unused provider.
    socket.time.advance(0);
    // Waits until the backend has seen the unsubscribe, so the event pushed below cannot slip in
    // before it.
    ASSERT_TRUE(SocketHarness::spin([&] { return socket.backend.subscriptions().isEmpty(); }));
    EXPECT_EQ(socket.countLog("EventListNotifier: Unsubscribed from event calendar channel"), 1);
    socket.backend.clearRequests();
    socket.backend.pushEvent(SocketChannels::privateUser(kUser), "NewEventCalendar", QJsonObject{});
    settle();
    EXPECT_TRUE(listQueries().isEmpty());
    // The next visit starts empty.
    EXPECT_TRUE(list().state().events.isEmpty());
}

TEST_F(CalendarStateTest, CancellingASeriesAndLoadingADetailReportToTheirCaller) {
    // This reply has a root id but no count. It is read as 0 and the call still succeeds, as the
    // log line checked further down shows.
    socket.backend.onJson("POST", "/calendar/events/41/cancel-series", 200,
                          QJsonObject{{"data", QJsonObject{{"root_event_id", 41}}}});
    socket.backend.onJson("POST", "/calendar/events/42/cancel-series", 500,
                          QJsonObject{{"message", "series_not_found"}});
    const QJsonObject detail = jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                           QStringLiteral("records/detail.json"))
                                   .toObject();
    socket.backend.onJson("GET", "/calendar/events/41", 200, QJsonObject{{"data", detail}});
    socket.backend.onJson("GET", "/calendar/events/42", 500,
                          QJsonObject{{"message", "event_not_found"}});
    // Both subscriptions stay open through the test, so the state each call leaves behind can be
    // read after it.
    ProviderSubscription watchingDelete =
        container->listen(eventDeleteProvider, [](const EventDeleteState&) {});
    ProviderSubscription watchingFetcher =
        container->listen(eventDetailFetcherProvider, [](const EventDetailFetcherState&) {});

    const auto cancelled = runTask(container->read(eventDeleteProvider).cancelSeries("41"));
    ASSERT_TRUE(cancelled);
    // The two fields are the error and the success flag.
    EXPECT_EQ(*cancelled, (CancelSeriesOutcome{std::nullopt, true})) << "even when none went";
    const auto refused = runTask(container->read(eventDeleteProvider).cancelSeries("42"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, (CancelSeriesOutcome{"series_not_found", false}));
    // The failure is reported twice with the same text: in the returned outcome and in the
    // notifier's state.
    EXPECT_EQ(container->read(eventDeleteProvider).state().error, "series_not_found");
    EXPECT_EQ(socket.countLog("EventDeleteNotifier: Series cancelled root=41 count=0"), 1);

    EventDetailFetcherNotifier& fetcher = container->read(eventDetailFetcherProvider);
    // A QCoro task starts running at once and not when it is awaited, so the loading flag is
    // already set on the next line, before any reply.
    QCoro::Task<EventDetailFetchOutcome> loading = fetcher.fetch("41");
    EXPECT_TRUE(fetcher.state().isLoading);
    ASSERT_TRUE(SocketHarness::spin([&] { return loading.isReady(); }));
    // The task is finished by now, so this only takes its result out.
    const auto loaded = runTask(std::move(loading));
    ASSERT_TRUE(loaded && loaded->detail);
    EXPECT_EQ(loaded->detail->meetingMinuteId, "9001");
    // After a success the state is back to its default. The detail itself is in the outcome alone.
    EXPECT_EQ(fetcher.state(), EventDetailFetcherState{});
    const auto missing = runTask(fetcher.fetch("42"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, (EventDetailFetchOutcome{std::nullopt, "event_not_found"}));
    // After a failure loading has ended as well, and the error stays in the state beside the one
    // returned.
    EXPECT_EQ(fetcher.state(), (EventDetailFetcherState{false, "event_not_found"}));
}

TEST_F(CalendarStateTest, TheDetailByIdHoldsTheDetailOrTheFailureAsAnApiMessage) {
    const QJsonObject detail = jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                           QStringLiteral("records/detail.json"))
                                   .toObject();
    socket.backend.onJson("GET", "/calendar/events/41", 200, QJsonObject{{"data", detail}});
    socket.backend.onJson("GET", "/calendar/events/42", 500,
                          QJsonObject{{"message", "event_not_found"}});
    // Each id has a state of its own, so one can succeed while the other fails. Listening to them
    // is enough to start the loading; nothing calls a fetch here.
    ProviderSubscription a = container->listen(eventDetailByIdProvider("41"), [](const auto&) {});
    ProviderSubscription b = container->listen(eventDetailByIdProvider("42"), [](const auto&) {});
    const auto settled = [&](const QString& id) {
        return !container->read(eventDetailByIdProvider(id)).state().isLoading();
    };
    // Waits for both, as the two replies may come in either order.
    ASSERT_TRUE(SocketHarness::spin([&] { return settled("41") && settled("42"); }));
    const AsyncValue<EventCalendarDetail>& found =
        container->read(eventDetailByIdProvider("41")).state();
    ASSERT_TRUE(found.hasValue());
    EXPECT_EQ(found.value().title, "Weekly sales review");
    const AsyncValue<EventCalendarDetail>& failed =
        container->read(eventDetailByIdProvider("42")).state();
    ASSERT_TRUE(failed.hasError());
    // The error is stored as an exception pointer, so rethrowing it is the way to check its type.
    // The last handler turns any other type into a test failure.
    try {
        std::rethrow_exception(failed.error().exception);
    } catch (const ApiMessageException& error) {
        EXPECT_EQ(error.message(), "event_not_found");
    } catch (...) {
        ADD_FAILURE() << "not an ApiMessageException";
    }
}

TEST_F(CalendarStateTest, ThePendingEventOutlivesThePageAndTheMobileChoicesDoNot) {
    {
        // The inner block plays the page's visit: its subscriptions close at the closing brace, in
        // reverse order.
        ProviderSubscription page =
            container->listen(calendarMobileViewModeProvider, [](const CalendarViewMode&) {});
        EXPECT_EQ(container->read(calendarMobileViewModeProvider).state(),
                  CalendarViewMode::monthly);
        // Changed away from the default, so that a return to monthly afterwards shows the state
        // was rebuilt.
        container->read(calendarMobileViewModeProvider).set(CalendarViewMode::daily);
        ProviderSubscription strip = container->listen(monthStripOpenProvider, [](const bool&) {});
        container->read(monthStripOpenProvider).set(true);
        ProviderSubscription pending = container->listen(
            pendingCalendarEventProvider, [](const std::optional<PendingCalendarEvent>&) {});
        // Set inside the visit but read again outside it, after its listener has closed like the
        // others.
        container->read(pendingCalendarEventProvider)
            .set(PendingCalendarEvent{QStringLiteral("41"), local(2025, 3, 12, 10)});
    }
    // The drop of unused providers is not immediate. Stepping the clock by nothing and handling
    // events for a moment lets it happen before the checks.
    socket.time.advance(0);
    SocketHarness::spin([] { return false; }, 20);
    EXPECT_EQ(container->read(calendarMobileViewModeProvider).state(), CalendarViewMode::monthly);
    EXPECT_FALSE(container->read(monthStripOpenProvider).state());
    // This one was never opened, so the line checks its closed default and not a reset.
    EXPECT_FALSE(container->read(yearStripOpenProvider).state());
    // The same closing of listeners leaves this value in place, so an event chosen on one page can
    // be picked up after that page is gone.
    EXPECT_EQ(container->read(pendingCalendarEventProvider).state(),
              (PendingCalendarEvent{QStringLiteral("41"), local(2025, 3, 12, 10)}));
}

} // namespace

/*
 * Drives the report transport against the fixture's store and a loopback collector, and checks
 * what was posted, what stays unsent and what was logged. An event is stored first and then posted
 * in the background; a 2xx answer marks it sent, and what stays unsent is picked up by a later
 * drain. The collector reads the fixture's `status` and `holdReplies` when a request arrives, so a
 * test sets them before it captures or drains. Live posts can finish after sendEvent has answered,
 * so tests spin until postsInFlight() is zero before they judge the outcome.
 */
#include "service/report_service.h"

#include "log_capture.h"
#include "upload_fixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace faultwick::test {
namespace {

// QJsonObject keeps its keys sorted, so equal objects give equal text, and a failed comparison
// prints both documents.
std::string json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

// The exception type and the frame are fixed; the caller picks the timestamp because a drain posts
// in that order.
ReportEvent eventAt(const QDateTime& timestamp, const QString& value = QStringLiteral("boom")) {
    return errorEvent("std::runtime_error", value, {frame("/src/app/chat.cpp", "send", 40)},
                      timestamp);
}

// Looks at the message and the error text of each record, since the key could turn up in either.
void expectKeyNeverLogged(const LogCapture& logs, const QString& key) {
    for (const LogRecord& record : logs.records()) {
        EXPECT_FALSE(record.message.contains(key) || record.error.contains(key))
            << record.message.toStdString();
    }
}

using TransportTest = UploadFixture;

TEST_F(TransportTest, LiveEventIsMarkedSentOnlyWhenTheCollectorAnswers2xx) {
    struct Case {
        int status;
        bool accepted;
    };
    // 302 belongs with the refusals: a redirect is an answer outside 2xx, so the event must stay
    // unsent.
    const Case cases[] = {{200, true},  {201, true},  {204, true},
                          {404, false}, {500, false}, {302, false}};
    // The redirect target would answer 200, so a client that followed the Location header would be
    // noticed by its request here.
    backend.on("*", "/elsewhere", [](const FakeHttpRequest&) { return FakeHttpReply::empty(200); });
    LogCapture logs;
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Both are emptied for each case, so the exact counts and log lines below concern one
        // event.
        backend.clearRequests();
        logs.clear();
        if (c.status == 302) {
            // The fixture's handler sends a bare status, so the redirect needs a handler that adds
            // a Location header. 302 is the last case, so this registration affects no other.
            backend.on("POST", collectorPath, [](const FakeHttpRequest&) {
                return FakeHttpReply::empty(302).withHeader("Location", "/elsewhere");
            });
        }
        status = c.status;
        const ReportEvent event = eventAt(utc(9, minute++));

        EXPECT_EQ(capture(event), event.eventId);

        ASSERT_EQ(posts().size(), 1);
        EXPECT_EQ(json(posts()[0].jsonObject()), json(event.toJson()));
        expectHeadersOnEveryPost();
        EXPECT_TRUE(backend.requestsTo("/elsewhere").isEmpty()) << "redirects are not followed";
        // Events refused in earlier cases are still unsent, so the check looks for this id instead
        // of comparing the whole list.
        EXPECT_EQ(unsentIds().contains(event.eventId.value()), !c.accepted);
        if (c.accepted) {
            // The exact list also fixes the order: stored, accepted by the collector, then marked
            // sent. The group key is read back from the stored row.
            EXPECT_EQ(logs.lines(),
                      QStringList({"faultwick.service FINE report.persist.ok event_id=" +
                                       event.eventId.value() + " group_key=" +
                                       texts("SELECT group_key FROM report_events WHERE event_id "
                                             "= '" +
                                             event.eventId.value() + "'")
                                           .value(0) +
                                       " suppressed=false",
                                   "faultwick.transport.http FINE remote.send.ok event_id=" +
                                       event.eventId.value(),
                                   "faultwick.service FINE report.mark_sent.ok event_id=" +
                                       event.eventId.value() + " affected=1"}));
        } else {
            const QList<LogRecord> failures = logs.startingWith("remote.send.dio_error");
            ASSERT_EQ(failures.size(), 1);
            EXPECT_EQ(failures[0].level, LogLevel::Warning);
            EXPECT_EQ(failures[0].message,
                      QStringLiteral("remote.send.dio_error event_id=%1 type=badResponse "
                                     "reason=the collector answered status %2")
                          .arg(event.eventId.value())
                          .arg(c.status));
        }
        expectKeyNeverLogged(logs, projectKey);
    }
}

TEST_F(TransportTest, SendAnswersBeforeThePostFinishes) {
    // The collector keeps the request open, so the id below can only come from the store step, not
    // from an answer to the post.
    holdReplies = true;
    const ReportEvent event = eventAt(utc(9, 0));

    EXPECT_EQ(awaitTask(transport->sendEvent(event, std::nullopt)), event.eventId);
    // The request reaches the collector some time after sendEvent has answered, so held[0] must
    // not be touched before this wait succeeds.
    ASSERT_TRUE(spinUntil([this] { return held.size() == 1; }));
    EXPECT_EQ(transport->postsInFlight(), 1);
    EXPECT_EQ(unsentIds(), QStringList{event.eventId.value()});

    // The reply is sent by hand, so `status` plays no part; 202 is accepted like the other 2xx
    // codes.
    held[0]->send(FakeHttpReply::empty(202));
    ASSERT_TRUE(spinUntil([this] { return transport->postsInFlight() == 0; }));
    EXPECT_TRUE(unsentIds().isEmpty());
}

TEST_F(TransportTest, DrainRepostsUnsentEventsOldestFirstOneAtATimeUntilAccepted) {
    status = 500;
    // Captured as late, early, middle: neither this order nor its reverse equals oldestFirst, so
    // only sorting by timestamp passes.
    const ReportEvent late = eventAt(utc(9, 3), "late");
    const ReportEvent early = eventAt(utc(9, 1), "early");
    const ReportEvent middle = eventAt(utc(9, 2), "middle");
    for (const ReportEvent& event : {late, early, middle}) {
        capture(event);
    }
    EXPECT_EQ(unsentIds().size(), 3);
    const QStringList oldestFirst{early.eventId.value(), middle.eventId.value(),
                                  late.eventId.value()};

    // A failing collector: the next post goes out only after the previous one was answered.
    backend.clearRequests();
    holdReplies = true;
    // The drain is started without waiting for it, because it can only end once the loop below has
    // answered its requests.
    TaskResult<void> drainRun(transport->drainPending());
    for (int answered = 0; answered < 3; ++answered) {
        // Answered responders stay in `held`, so its size counts the requests so far: one before
        // the first answer, two before the second, three before the third.
        ASSERT_TRUE(spinUntil([&] { return held.size() == answered + 1; }));
        EXPECT_EQ(posts().size(), answered + 1);
        held.last()->send(FakeHttpReply::empty(500));
    }
    ASSERT_TRUE(spinUntil([&] { return drainRun.isDone(); }));
    EXPECT_EQ(postedIds(), oldestFirst);
    EXPECT_EQ(unsentIds(), oldestFirst);

    holdReplies = false;
    drain();
    // The requests were last cleared before the held drain, so this pass adds its three ids to the
    // three already there.
    EXPECT_EQ(postedIds(), oldestFirst + oldestFirst);
    EXPECT_EQ(unsentIds(), oldestFirst) << "500 again: still unsent";

    status = 200;
    drain();
    EXPECT_TRUE(unsentIds().isEmpty());
    // Three drains of three events each make 9 posts; a fourth drain finds nothing unsent and
    // leaves the count as it is.
    EXPECT_EQ(posts().size(), 9);
    drain();
    EXPECT_EQ(posts().size(), 9) << "nothing left to post";
    expectHeadersOnEveryPost();
    // A drain posts the event as stored, which is the live document here.
    EXPECT_EQ(json(posts().last().jsonObject()), json(late.toJson()));
}

TEST_F(TransportTest, ADrainPostsAtMost200) {
    // e0 is the oldest.
    seedBareEvents(250, utc(9, 0).toMSecsSinceEpoch(), 1000);
    status = 204;

    drain();
    // Of the 250 events, this drain takes the oldest 200, e0 to e199, and leaves 50 for the next
    // one.
    const QStringList first = postedIds();
    ASSERT_EQ(first.size(), 200);
    EXPECT_EQ(first.first(), "e0");
    EXPECT_EQ(first.last(), "e199");
    EXPECT_EQ(unsentIds().size(), 50);

    // The remaining e200 to e249 go out here, which brings the total to 200 + 50 = 250.
    drain();
    EXPECT_EQ(posts().size(), 250);
    EXPECT_TRUE(unsentIds().isEmpty());
}

TEST_F(TransportTest, RefusedConnectionLeavesTheEventUnsent) {
    FakeBackend gone;
    ASSERT_TRUE(gone.start());
    // The URL must be built while the server is running; stopping it afterwards leaves a port that
    // refuses connections.
    const QUrl closedPort(gone.httpBaseUrl() + collectorPath);
    gone.stop();
    auto refused = std::make_shared<HttpReportSender>(closedPort, projectKey, 10s, clock);
    // Works on the fixture's repository, so the fixture's own transport can deliver the event at
    // the end.
    DriftReportTransport offline(repository, refused);
    LogCapture logs;
    const ReportEvent event = eventAt(utc(9, 0));

    EXPECT_EQ(awaitTask(offline.sendEvent(event, std::nullopt)), event.eventId);
    // The live post has to end before the drain starts, so that each attempt leaves its own
    // failure line: one live and one drained, two in all.
    ASSERT_TRUE(spinUntil([&] { return offline.postsInFlight() == 0; }));
    awaitTask(offline.drainPending());

    EXPECT_EQ(unsentIds(), QStringList{event.eventId.value()});
    const QList<LogRecord> failures = logs.startingWith("remote.send.dio_error");
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(
        failures[0].message.startsWith("remote.send.dio_error event_id=" + event.eventId.value() +
                                       " type=connectionError "
                                       "reason="));
    // A refused post is logged against its event and does not count as a failure of the drain.
    EXPECT_TRUE(logs.startingWith("report.drain.fail").isEmpty());

    // The collector is reachable again: the next drain delivers it.
    drain();
    EXPECT_TRUE(unsentIds().isEmpty());
}

TEST_F(TransportTest, StalledCollectorTimesOutOnVirtualTime) {
    holdReplies = true;
    LogCapture logs;
    const ReportEvent event = eventAt(utc(9, 0));
    awaitTask(transport->sendEvent(event, std::nullopt));
    ASSERT_TRUE(spinUntil([this] { return held.size() == 1; }));
    // The server has the whole request, but the client hears "sent" from Qt's HTTP thread;
    // give that notice time to arrive so the stall is classed as a wait for the answer.
    spinUntil([] { return false; }, 300);

    // The sender's limit is 10 s on the virtual clock: after 9,999 ms the post is still in flight,
    // and one more millisecond ends it.
    clock.advance(9'999);
    EXPECT_EQ(transport->postsInFlight(), 1);
    clock.advance(1);
    ASSERT_TRUE(spinUntil([this] { return transport->postsInFlight() == 0; }));

    EXPECT_EQ(unsentIds(), QStringList{event.eventId.value()});
    const QList<LogRecord> failures = logs.startingWith("remote.send.dio_error");
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].message, "remote.send.dio_error event_id=" + event.eventId.value() +
                                       " type=receiveTimeout reason=no progress within 10000 ms");
}

TEST_F(TransportTest, SuppressedRepeatIsStoredButNeverPosted) {
    const ReportEvent first = eventAt(utc(9, 0));
    // The copy keeps type, value, frame and timestamp. It needs a new id because the store refuses
    // an id it already holds, which would be a failed store and not a suppressed repeat.
    ReportEvent repeat = first;
    repeat.eventId = ReportId::newId();
    LogCapture logs;

    capture(first, 3600s);
    // One minute later is still inside the window of 3600 s, so the repeat is suppressed.
    clock.advance(60'000);
    EXPECT_EQ(capture(repeat, 3600s), repeat.eventId);
    // The drain checks that a suppressed event is not picked up later either, in addition to
    // having no live post.
    drain();

    EXPECT_EQ(postedIds(), QStringList{first.eventId.value()});
    EXPECT_EQ(number("SELECT COUNT(*) FROM report_events WHERE upload_suppressed = 1"), 1);
    EXPECT_EQ(logs.startingWith("report.remote.skip").size(), 1);
    EXPECT_EQ(logs.startingWith("report.remote.skip")[0].message,
              "report.remote.skip event_id=" + repeat.eventId.value() + " reason=dedup");
}

TEST_F(TransportTest, WithoutASenderEventsAreOnlyStored) {
    // Shares the repository with the fixture's transport, so what is stored here without a sender
    // can be drained by that one below.
    DriftReportTransport storeOnly(repository, nullptr);
    const ReportEvent event = eventAt(utc(9, 0));

    EXPECT_FALSE(storeOnly.hasSender());
    EXPECT_EQ(awaitTask(storeOnly.sendEvent(event, std::nullopt)), event.eventId);
    // Draining without a sender completes normally and must not mark the event sent.
    awaitTask(storeOnly.drainPending());

    EXPECT_EQ(unsentIds(), QStringList{event.eventId.value()});
    EXPECT_TRUE(posts().isEmpty());

    // The next start, with a collector, drains what was stored before.
    drain();
    EXPECT_EQ(postedIds(), QStringList{event.eventId.value()});
    EXPECT_TRUE(unsentIds().isEmpty());
}

TEST_F(TransportTest, FailedStoreGivesNoIdAndPostsNothing) {
    const ReportEvent event = eventAt(utc(9, 0));
    capture(event);
    // Logging starts after the first, successful capture, so the lines below come from the refused
    // one.
    LogCapture logs;

    EXPECT_EQ(capture(event), std::nullopt) << "the same id again is refused by the store";

    // The single post belongs to the first capture.
    EXPECT_EQ(posts().size(), 1);
    const QList<LogRecord> failures = logs.startingWith("report.persist.fail");
    ASSERT_EQ(failures.size(), 2); // the service's line and the transport's
    EXPECT_EQ(failures[1].logger, "faultwick.transport");
    EXPECT_EQ(failures[1].level, LogLevel::Severe);
    EXPECT_TRUE(failures[1].message.startsWith(
        "report.persist.fail event_id=" + event.eventId.value() + " reason="));
}

TEST_F(TransportTest, AcceptedEventWhoseMarkFailsIsPostedAgainLater) {
    // The trigger aborts each update of sent_at, so the collector accepts the event but the store
    // cannot record it.
    exec("CREATE TRIGGER refuse_mark BEFORE UPDATE OF sent_at ON report_events BEGIN SELECT "
         "RAISE(ABORT, 'mark refused'); END");
    LogCapture logs;
    const ReportEvent event = eventAt(utc(9, 0));

    capture(event);

    EXPECT_EQ(unsentIds(), QStringList{event.eventId.value()});
    const QList<LogRecord> failures = logs.startingWith("report.remote.mark_sent.fail");
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].level, LogLevel::Warning);
    EXPECT_TRUE(failures[0].message.contains("mark refused"));

    exec("DROP TRIGGER refuse_mark");
    drain();
    // One live post and one from the drain carry the same id: delivery is at least once, so a
    // collector can receive an accepted event again.
    EXPECT_EQ(postedIds(), QStringList(2, event.eventId.value()));
    EXPECT_TRUE(unsentIds().isEmpty());
}

// Lists one id that no longer exists before the real ones, as after a prune that ran between
// the listing and the loading.
class GhostListingService final : public ReportService {
public:
    // Shares ownership of the wrapped service and hands it each call unchanged; only the listing
    // result is altered.
    explicit GhostListingService(std::shared_ptr<ReportService> inner) : inner_(std::move(inner)) {}

    QCoro::Task<bool> persistEvent(ReportEvent event,
                                   std::optional<std::chrono::milliseconds> window) override {
        return inner_->persistEvent(std::move(event), window);
    }
    QCoro::Task<void> markEventSent(ReportId id) override { return inner_->markEventSent(id); }
    QCoro::Task<QList<ReportId>> listUnsentEventIds(int limit) override {
        // The limit applies to the inner listing alone, so with the extra id the result can hold
        // limit + 1 entries.
        QList<ReportId> ids = co_await inner_->listUnsentEventIds(limit);
        ids.prepend(ReportId(QStringLiteral("pruned-meanwhile")));
        co_return ids;
    }
    QCoro::Task<std::optional<ReportEvent>> loadFullEvent(ReportId id) override {
        return inner_->loadFullEvent(id);
    }
    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge, int maxCount) override {
        return inner_->pruneByCountAndAge(maxAge, maxCount);
    }

private:
    std::shared_ptr<ReportService> inner_;
};

TEST_F(TransportTest, DrainSkipsMissingAndUnreadableEventsAndGoesOn) {
    // Refusing the live posts keeps both events unsent, which gives the drain below something to
    // list.
    status = 500;
    const ReportEvent unreadable = eventAt(utc(9, 0), "unreadable");
    ReportEvent readable = eventAt(utc(9, 5), "readable");
    readable.user = ReportUser{QStringLiteral("7")};
    capture(unreadable);
    capture(readable);
    // Broken JSON in the exception row leaves the event listed as unsent but makes it fail to
    // load.
    exec("UPDATE report_exceptions SET mechanism_data_json = 'not json' WHERE event_id = '" +
         unreadable.eventId.value() + "'");
    backend.clearRequests();
    status = 200;
    // The wrapper sits on the fixture's service and the sender is shared, so posts reach the same
    // collector and marks reach the same store.
    DriftReportTransport ghostly(
        std::make_shared<ReportRepository>(std::make_shared<GhostListingService>(service)), sender);
    LogCapture logs;

    awaitTask(ghostly.drainPending());

    EXPECT_EQ(postedIds(), QStringList{readable.eventId.value()});
    EXPECT_EQ(unsentIds(), QStringList{unreadable.eventId.value()});
    const QList<LogRecord> skipped = logs.startingWith("report.drain.skip");
    // Only the unreadable event gets a skip line; the missing id is passed over without one.
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped[0].message.startsWith(
        "report.drain.skip event_id=" + unreadable.eventId.value() + " reason="));
    EXPECT_TRUE(logs.startingWith("report.drain.fail").isEmpty());
}

TEST_F(TransportTest, DrainFailureIsLoggedNotThrown) {
    capture(eventAt(utc(9, 0)));
    // Closed after the capture has finished, so the event is already stored and it is the drain
    // that meets the failing store.
    database->close();
    LogCapture logs;

    EXPECT_NO_THROW(drain());

    const QList<LogRecord> failures = logs.startingWith("report.drain.fail reason=");
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].logger, "faultwick.transport");
    EXPECT_EQ(failures[0].level, LogLevel::Warning);
}

} // namespace
} // namespace faultwick::test

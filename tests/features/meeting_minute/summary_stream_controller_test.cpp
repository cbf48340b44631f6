/*
 * Checks the controller that joins streamed summary chunks into one text, first with fake
 * callables on a virtual clock and then over the real socket service. A StreamGate stands for a
 * pending connection or subscription and lets a test finish it at a chosen moment; the waiting
 * coroutine resumes inside the release() call. The fixture keeps the handlers given to subscribe,
 * and run() plays a list of steps by calling them directly or by advancing the clock. Callbacks
 * are recorded with their time in calls, and live counts the subscriptions not yet released, so
 * order, timing and cleanup can be compared exactly.
 */
#include "qt_printers.h"
#include "socket_harness.h"

#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "features/meeting_minute/presentation/controllers/summary_stream_controller.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <variant>

namespace {

const QString kStreamMinute = QStringLiteral("m1");
const QString kStreamChannel = QStringLiteral("private-meeting-minute.m1");

// A step of a scripted stream: an event with its payload, or time passing.
struct StreamStep {
    QString event; // empty: only advance
    QJsonValue payload;
    std::int64_t advanceMs = 0;
};

// Undefined leaves the seq key out of the payload, which is a different case from a seq of the
// wrong type. Since seq is a JSON value, a test can send 1, "4" or "x" alike.
StreamStep delta(const QString& text, const QJsonValue& seq = QJsonValue::Undefined) {
    QJsonObject payload{{"meeting_minute_id", kStreamMinute}, {"delta", text}};
    if (!seq.isUndefined()) {
        payload.insert("seq", seq);
    }
    return {"MeetingMinuteSummaryDelta", payload};
}
StreamStep rawDelta(const QJsonValue& payload) {
    return {"MeetingMinuteSummaryDelta", payload};
}
// Without a total the payload has no such key, and a controller that has stored a chunk then
// completes at once instead of waiting for missing ones.
StreamStep summarized(const QJsonValue& total = QJsonValue::Undefined) {
    QJsonObject payload{{"meeting_minute_id", kStreamMinute}};
    if (!total.isUndefined()) {
        payload.insert("total", total);
    }
    return {"MeetingMinuteSummarized", payload};
}
StreamStep started() {
    return {"MeetingMinuteSummaryStarted", QJsonObject{{"meeting_minute_id", kStreamMinute}}};
}
StreamStep failedEvent() {
    return {"MeetingMinuteSummaryFailed", QJsonObject{{"meeting_minute_id", kStreamMinute}}};
}
StreamStep wait(std::int64_t ms) {
    return {QString(), QJsonValue(), ms};
}

// Completes a pending call when the test says so.
struct StreamGate {
    bool open = false;
    // Holds one coroutine. A second wait on the same closed gate would replace the first, so the
    // test with two pending starts uses two gates.
    std::coroutine_handle<> waiter;
    void release() {
        open = true;
        // The handle is emptied before resuming, so a second release() cannot resume a coroutine
        // that has already moved on.
        if (auto h = std::exchange(waiter, {})) {
            h.resume();
        }
    }
};
struct StreamGateAwaiter {
    std::shared_ptr<StreamGate> gate;
    bool await_ready() const noexcept { return gate->open; }
    void await_suspend(std::coroutine_handle<> h) noexcept { gate->waiter = h; }
    void await_resume() const noexcept {}
};
// The gate is passed by value so that the suspended coroutine owns a share of it and does not
// depend on the caller's pointer.
QCoro::Task<void> awaitStreamGate(std::shared_ptr<StreamGate> gate) {
    StreamGateAwaiter awaiter{gate};
    co_await awaiter;
}
QCoro::Task<SummaryStreamController::Release> gatedSubscribe(std::shared_ptr<StreamGate> gate,
                                                             std::shared_ptr<int> live) {
    StreamGateAwaiter awaiter{gate};
    co_await awaiter;
    // Counted after the wait, so a subscription still opening is not in live. The returned release
    // takes it off again, and live back at 0 means that as many were released as were opened.
    ++*live;
    co_return [live] { --*live; };
}

// The controller with fake callables on virtual time; every callback is written down as
// "<ms> <what>".
class SummaryStreamControllerTest : public ::testing::Test {
protected:
    void SetUp() override { make(); }

    // Destroys the old controller before building the new one. The clock, calls, channels and
    // subscribeCalls carry over, so a test that calls this repeatedly has to clear or offset what
    // it compares.
    void make() {
        controller.reset();
        SummaryStreamController::Params params;
        params.meetingMinuteId = kStreamMinute;
        // Without a gate an already open one is used, and the returned task finishes at once.
        // connectionGate is read at the time of the call, so a test may set it after SetUp has
        // built the controller.
        params.awaitConnection = [this]() -> QCoro::Task<void> {
            if (connectionGate) {
                return awaitStreamGate(connectionGate);
            }
            return awaitStreamGate(std::make_shared<StreamGate>(StreamGate{true, {}}));
        };
        params.subscribe =
            [this](QString channel,
                   ReverbHandlerMap events) -> QCoro::Task<SummaryStreamController::Release> {
            ++subscribeCalls;
            channels.append(channel);
            // This copy outlives the subscription. fire() can therefore deliver an event after a
            // release or dispose, which is how late events are tested.
            handlers = events;
            if (subscribeThrows) {
                throw std::runtime_error("refused");
            }
            // Gates are taken in the order of the subscribe calls; with the list empty the
            // subscription opens immediately.
            auto gate = subscribeGates.empty() ? std::make_shared<StreamGate>(StreamGate{true, {}})
                                               : subscribeGates.takeFirst();
            return gatedSubscribe(gate, live);
        };
        params.onTextChanged = [this](const QString& text) { record("text:" + text); };
        params.onComplete = [this] { record("complete"); };
        params.onFailed = [this] { record("failed"); };
        params.onRestarted = [this] { record("restarted"); };
        controller = std::make_unique<SummaryStreamController>(params, time);
    }

    void record(const QString& what) {
        calls.append(QString::number(time.elapsedMs()) + " " + what);
    }

    // For starts that must finish without outside help. A start still pending is reported as a
    // failure and gives false, so get() is not called on an unfinished task.
    bool startNow() {
        TaskResult<bool> result(controller->start());
        EXPECT_TRUE(result.isDone());
        return result.isDone() && result.get();
    }

    void fire(const QString& event, const QJsonValue& payload) {
        for (const auto& [name, handler] : handlers) {
            if (name == event) {
                handler(payload);
            }
        }
    }

    void run(const QList<StreamStep>& steps) {
        for (const StreamStep& step : steps) {
            if (step.event.isEmpty()) {
                time.advance(step.advanceMs);
            } else {
                fire(step.event, step.payload);
            }
        }
    }

    VirtualTimeSource time;
    std::unique_ptr<SummaryStreamController> controller;
    std::shared_ptr<StreamGate> connectionGate;
    QList<std::shared_ptr<StreamGate>> subscribeGates;
    bool subscribeThrows = false;
    int subscribeCalls = 0;
    QStringList channels;
    ReverbHandlerMap handlers;
    std::shared_ptr<int> live = std::make_shared<int>(0);
    QStringList calls;
};

// Plays each script on a fresh controller and compares the callbacks with their times. After the
// last accepted chunk a 3 s idle timer completes the stream; before the first chunk a 90 s
// watchdog fails it. A rejected delta leaves the idle timer alone: with A at 0 and bad deltas at
// 2000, completion still comes at 3000.
TEST_F(SummaryStreamControllerTest, ScriptedStreams) {
    const QJsonObject otherMinute{{"meeting_minute_id", "m2"}, {"delta", "X"}, {"seq", 9}};
    struct Case {
        const char* what;
        // Chunks are keyed by seq, and a missing or unusable seq takes the stored count plus 1. In
        // the third script D goes to 4 and A to 1; B with "x" finds two stored and takes 3; C
        // without seq finds three stored and takes 4. That replaces D, so the text ends as ABC
        // with 3 chunks.
        QList<StreamStep> steps;
        // Times count from the start of the case. In the restart script X at 2000 plus the idle 3
        // s gives completion at 5000. The second restart comes at 1000 + 1000 + 10000 = 12000, and
        // with no chunk after it the watchdog fails the stream 90000 later, at 102000.
        QStringList expected;
        // -1 means that the stored count is not checked.
        int storedChunks = -1;
    } const cases[] = {
        {"out of order chunks are shown in sequence order",
         {delta("A", 1), delta("C", 3), delta("B", 2)},
         {"0 text:A", "0 text:AC", "0 text:ABC"}},
        {"a repeated sequence number replaces its chunk",
         {delta("A", 1), delta("B", 2), delta("X", 2)},
         {"0 text:A", "0 text:AB", "0 text:AX"},
         2},
        {"seq as text; a missing or bad seq takes count + 1, even over a stored chunk",
         {delta("D", "4"), delta("A", 1), delta("B", "x"), delta("C")},
         {"0 text:D", "0 text:AD", "0 text:ABD", "0 text:ABC"},
         3},
        {"a missing seq with two stored lands on 3 and a later 3 replaces it",
         {delta("A", 1), delta("B", 2), delta("C"), delta("Z", 3)},
         {"0 text:A", "0 text:AB", "0 text:ABC", "0 text:ABZ"}},
        {"an empty or non-text delta changes nothing, not even the idle timer",
         {delta("A", 1), wait(2000), delta("", 2), rawDelta(QJsonObject{{"delta", 5}, {"seq", 2}}),
          rawDelta(QJsonArray{"A"}), rawDelta("text"), wait(1000)},
         {"0 text:A", "3000 complete"},
         1},
        {"another minute is ignored; no, empty or non-text minute id is accepted",
         {rawDelta(otherMinute),
          rawDelta(QJsonObject{{"delta", "A"}, {"seq", 1}}),
          rawDelta(QJsonObject{{"meeting_minute_id", ""}, {"delta", "B"}, {"seq", 2}}),
          rawDelta(QJsonObject{{"meeting_minute_id", 1}, {"delta", "C"}, {"seq", 3}}),
          {"MeetingMinuteSummarized", QJsonObject{{"meeting_minute_id", "m2"}}},
          {"MeetingMinuteSummaryFailed", QJsonObject{{"meeting_minute_id", "m2"}}},
          {"MeetingMinuteSummaryStarted", QJsonObject{{"meeting_minute_id", "m2"}}}},
         {"0 text:A", "0 text:AB", "0 text:ABC"}},
        {"keys inside data and at the top level read alike",
         {rawDelta(QJsonObject{
              {"data",
               QJsonObject{{"meeting_minute_id", kStreamMinute}, {"delta", "A"}, {"seq", 1}}}}),
          delta("B", 2),
          {"MeetingMinuteSummarized",
           QJsonObject{{"data", QJsonObject{{"meeting_minute_id", kStreamMinute}, {"total", 2}}}}}},
         {"0 text:A", "0 text:AB", "0 complete"}},
        {"total 5 after 4 chunks completes 3 s after the marker",
         {delta("A", 1), delta("B", 2), delta("C", 3), delta("D", 4), wait(1000), summarized(5),
          wait(2999), wait(1)},
         {"0 text:A", "0 text:AB", "0 text:ABC", "0 text:ABCD", "4000 complete"}},
        {"total 5 after 4 chunks: a later chunk moves completion 3 s after it",
         {delta("A", 1), delta("B", 2), delta("C", 3), delta("D", 4), summarized(5), wait(2000),
          delta("E", 5), wait(3000)},
         {"0 text:A", "0 text:AB", "0 text:ABC", "0 text:ABCD", "2000 text:ABCDE",
          "5000 complete"}},
        {"a marker without total completes at once",
         {delta("A", 1), summarized(), wait(3000)},
         {"0 text:A", "0 complete"}},
        {"a marker with a non-numeric total completes at once",
         {delta("A", 1), summarized("many")},
         {"0 text:A", "0 complete"}},
        {"a marker with total as text that is reached completes at once",
         {delta("A", 1), delta("B", 2), summarized("2")},
         {"0 text:A", "0 text:AB", "0 complete"}},
        {"a marker before any chunk fails", {summarized(3), wait(100000)}, {"0 failed"}},
        {"no marker: complete 3 s after the last chunk, again after a later chunk",
         {delta("A", 1), wait(1500), delta("B", 2), wait(3000), wait(2000), delta("C", 3),
          wait(3000)},
         {"0 text:A", "1500 text:AB", "4500 complete", "6500 text:ABC", "9500 complete"}},
        {"a restart voids the text and rearms the 90 s watchdog",
         {delta("A", 1), wait(1000), started(), wait(1000), delta("X", 1), wait(10000), started(),
          wait(89999), wait(1)},
         {"0 text:A", "1000 restarted", "2000 text:X", "5000 complete", "12000 restarted",
          "102000 failed"}},
        {"the failure event fails at once and stops the timers",
         {delta("A", 1), failedEvent(), wait(100000)},
         {"0 text:A", "0 failed"}},
        {"a fenced stream loses its fence while open and once closed",
         {delta("```markdown\n", 1), delta("# Title\n", 2), delta("```", 3)},
         {"0 text:", "0 text:# Title\n", "0 text:# Title"}},
        {"non-map payloads read as empty maps",
         {rawDelta(QJsonValue()), {"MeetingMinuteSummaryStarted", QJsonValue("x")}},
         {"0 restarted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        make();
        time.advance(0);
        // The virtual clock runs on from one case to the next, so recorded times are made relative
        // to this base. With a base of 4000, "7000 complete" turns into "3000 complete".
        const std::int64_t base = time.elapsedMs();
        ASSERT_TRUE(startNow());
        controller->armWatchdog();
        run(c.steps);
        QStringList relative;
        for (const QString& call : calls) {
            const qsizetype space = call.indexOf(' ');
            relative.append(QString::number(call.left(space).toLongLong() - base) +
                            call.mid(space));
        }
        EXPECT_EQ(relative, c.expected);
        if (c.storedChunks >= 0) {
            EXPECT_EQ(controller->storedChunkCount(), c.storedChunks);
        }
        // After a script that ended in failure the subscription is already gone, and stop() must
        // not release it a second time, or live would drop below 0.
        controller->stop();
        EXPECT_EQ(*live, 0);
    }
}

TEST_F(SummaryStreamControllerTest, SubscribesTheMinutesChannelWithItsFourEvents) {
    ASSERT_TRUE(startNow());
    EXPECT_EQ(channels, QStringList{kStreamChannel});
    QStringList names;
    for (const auto& [name, handler] : handlers) {
        names.append(name);
    }
    EXPECT_EQ(names, (QStringList{"MeetingMinuteSummaryStarted", "MeetingMinuteSummaryDelta",
                                  "MeetingMinuteSummarized", "MeetingMinuteSummaryFailed"}));
    EXPECT_EQ(*live, 1);
}

TEST_F(SummaryStreamControllerTest, WatchdogFailsExactlyNinetySecondsAfterArming) {
    ASSERT_TRUE(startNow());
    // Time between the start and the arming must not count: armed at 5000, the watchdog is still
    // silent at 94999 and fires at 95000.
    time.advance(5000);
    controller->armWatchdog();
    time.advance(SummaryStreamController::firstChunkTimeoutMs - 1);
    EXPECT_TRUE(calls.isEmpty());
    time.advance(1);
    EXPECT_EQ(calls, QStringList{"95000 failed"});
    EXPECT_EQ(*live, 0) << "the subscription ends with the failure";
}

TEST_F(SummaryStreamControllerTest, FailuresEndTheSubscription) {
    struct Case {
        const char* what;
        StreamStep step;
    } const cases[] = {
        {"marker before any chunk", summarized()},
        {"failure event", failedEvent()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        ASSERT_TRUE(startNow());
        ASSERT_EQ(*live, 1);
        run({c.step});
        EXPECT_EQ(*live, 0);
    }
}

TEST_F(SummaryStreamControllerTest, ARestartClearsWhatTheNextStartSees) {
    ASSERT_TRUE(startNow());
    run({delta("A", 1), delta("B", 2)});
    ASSERT_TRUE(startNow()) << "a retry on the same controller";
    EXPECT_EQ(controller->storedChunkCount(), 0);
    EXPECT_EQ(*live, 1) << "the first subscription ended before the second";
    // Seq 1 was A in the first run. Had the old chunks survived, this would give AZ; the expected
    // Z shows that the store was emptied.
    run({delta("Z", 2)});
    EXPECT_EQ(calls.last(), "0 text:Z");
}

TEST_F(SummaryStreamControllerTest, TwoQuickStartsLeaveOneSubscription) {
    auto first = std::make_shared<StreamGate>();
    auto second = std::make_shared<StreamGate>();
    subscribeGates = {first, second};
    TaskResult<bool> a(controller->start());
    TaskResult<bool> b(controller->start());
    ASSERT_FALSE(a.isDone());
    ASSERT_FALSE(b.isDone());
    // The first start resumes inside this call. The second start has taken over by then, so the
    // subscription just opened is released straight away: live goes to 1 and back to 0 before the
    // next line.
    first->release();
    ASSERT_TRUE(a.isDone());
    EXPECT_FALSE(a.get()) << "superseded while opening";
    EXPECT_EQ(*live, 0) << "the late subscription is ended as soon as it opens";
    second->release();
    ASSERT_TRUE(b.isDone());
    EXPECT_TRUE(b.get());
    EXPECT_EQ(*live, 1);
}

TEST_F(SummaryStreamControllerTest, ConnectionWaitGivesUpAfterFifteenSeconds) {
    DevLogCapture log;
    connectionGate = std::make_shared<StreamGate>();
    TaskResult<bool> result(controller->start());
    time.advance(SummaryStreamController::socketWaitTimeoutMs - 1);
    EXPECT_FALSE(result.isDone());
    time.advance(1);
    ASSERT_TRUE(result.isDone());
    EXPECT_FALSE(result.get());
    EXPECT_EQ(subscribeCalls, 0);
    const QString prefix =
        QStringLiteral("SummaryStreamController: subscribe failed for ") + kStreamChannel;
    EXPECT_EQ(std::count_if(log.lines.cbegin(), log.lines.cend(),
                            [&](const QString& line) { return line.startsWith(prefix); }),
              1);
}

TEST_F(SummaryStreamControllerTest, ASubscribeErrorYieldsFalse) {
    subscribeThrows = true;
    EXPECT_FALSE(startNow());
    EXPECT_EQ(*live, 0);
}

TEST_F(SummaryStreamControllerTest, AfterDisposeNothingHappens) {
    ASSERT_TRUE(startNow());
    controller->armWatchdog();
    run({delta("A", 1)});
    controller->dispose();
    EXPECT_EQ(*live, 0);
    // These events reach the handlers through the fixture's copy, although the subscription has
    // been released. The 200000 ms run past both the idle time and the watchdog, so a timer left
    // running would show up in calls.
    run({delta("B", 2), summarized(), started(), failedEvent(), wait(200000)});
    EXPECT_EQ(calls, QStringList{"0 text:A"});
    EXPECT_FALSE(startNow());
    EXPECT_EQ(subscribeCalls, 1);
}

TEST_F(SummaryStreamControllerTest, DisposeDuringTheConnectionWaitYieldsFalse) {
    connectionGate = std::make_shared<StreamGate>();
    TaskResult<bool> result(controller->start());
    // Destroys the controller while its start() is suspended on the gate. The coroutine then
    // resumes without its controller, and must return false and not subscribe.
    controller.reset();
    connectionGate->release();
    ASSERT_TRUE(result.isDone());
    EXPECT_FALSE(result.get());
    EXPECT_EQ(subscribeCalls, 0);
}

TEST_F(SummaryStreamControllerTest, AThrowingOwnerCallbackInADeltaIsContained) {
    SummaryStreamController::Params params;
    params.meetingMinuteId = kStreamMinute;
    params.awaitConnection = [] {
        return awaitStreamGate(std::make_shared<StreamGate>(StreamGate{true, {}}));
    };
    params.subscribe = [this](QString, ReverbHandlerMap events) {
        handlers = events;
        return gatedSubscribe(std::make_shared<StreamGate>(StreamGate{true, {}}), live);
    };
    params.onTextChanged = [](const QString&) { throw std::runtime_error("owner"); };
    params.onComplete = [] { throw std::runtime_error("owner"); };
    params.onFailed = [] {};
    params.onRestarted = [] {};
    controller = std::make_unique<SummaryStreamController>(params, time);
    ASSERT_TRUE(startNow());
    // fire() calls the handlers directly, so an exception they let through would leave run().
    // Delta A makes onTextChanged throw; the marker without a total completes at once and makes
    // onComplete throw.
    EXPECT_NO_THROW(run({delta("A", 1), summarized()}));
}

// The real socket layer against the fake backend: the private channel is authorised and
// subscribed once, events pushed by the server reach the controller.
TEST(SummaryStreamControllerSocketTest, FollowsTheChannelOnTheServer) {
    SocketHarness socket;
    ProviderContainer container(
        std::vector<ProviderOverride>{reverbServiceProvider.overrideWithValue(socket.service)},
        &socket.time);
    QStringList texts;
    int completions = 0;
    SummaryStreamController::Params params;
    params.meetingMinuteId = kStreamMinute;
    params.awaitConnection = SummaryStreamController::connectionWaitOf(container);
    params.subscribe = SummaryStreamController::subscribeWithServiceOf(container);
    params.onTextChanged = [&](const QString& text) { texts.append(text); };
    params.onComplete = [&] { ++completions; };
    params.onFailed = [] {};
    params.onRestarted = [] {};
    SummaryStreamController controller(params, socket.time);

    // Both starts are made before the event loop is spun, so they overlap. Which one wins is left
    // open; the test asks for exactly one winner.
    TaskResult<bool> first(controller.start());
    TaskResult<bool> second(controller.start());
    ASSERT_TRUE(SocketHarness::spin([&] { return first.isDone() && second.isDone(); }));
    const bool firstOpened = first.get();
    const bool secondOpened = second.get();
    EXPECT_NE(firstOpened, secondOpened) << "exactly one start holds the subscription";
    if (!firstOpened && !secondOpened) {
        return;
    }
    ASSERT_TRUE(socket.waitConfirmed(kStreamChannel));
    EXPECT_EQ(socket.service->subscriberCount(kStreamChannel), 1);
    EXPECT_FALSE(socket.backend.requestsTo("/broadcast/auth", "POST").isEmpty())
        << "the private channel was authorised";

    // Seq 2 arrives first and is shown alone as B. The next event carries A with seq "1" as text,
    // inside data and without a minute id, and is put in front, giving AB.
    socket.backend.pushEvent(
        kStreamChannel, "MeetingMinuteSummaryDelta",
        QJsonObject{{"meeting_minute_id", kStreamMinute}, {"delta", "B"}, {"seq", 2}});
    socket.backend.pushEvent(kStreamChannel, "MeetingMinuteSummaryDelta",
                             QJsonObject{{"data", QJsonObject{{"delta", "A"}, {"seq", "1"}}}});
    socket.backend.pushEvent(kStreamChannel, "MeetingMinuteSummarized",
                             QJsonObject{{"meeting_minute_id", kStreamMinute}, {"total", 2}});
    ASSERT_TRUE(SocketHarness::spin([&] { return completions == 1; }));
    EXPECT_EQ(texts, (QStringList{"B", "AB"}));

    // The release has to reach the server as an unsubscribe, which takes turns of the event loop.
    // The container goes last because the controller's callables were built from it.
    controller.dispose();
    ASSERT_TRUE(SocketHarness::spin([&] { return !socket.backend.isSubscribed(kStreamChannel); }));
    container.dispose();
}

} // namespace

/*
 * Pushes small and very large event frames through a connected ReverbService and checks that a big
 * one, parsed away from the UI thread, keeps its place among the others. The fixture connects and
 * waits for its channel, so a test only pushes events and then turns the event loop with
 * SocketHarness::spin until its handler has recorded enough. A frame that waits, or that queues
 * behind a waiting one, shows in pendingFrames(). The later tests watch the loop during a parse,
 * the thread a prepare step runs on, and what becomes of waiting frames when the connection ends.
 */
#include "socket_harness.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString channel = QStringLiteral("public-updates");
// The logged line carries the terminal's red colour escape, so the text searched for must hold it
// too.
const QString parseError = QStringLiteral("[ReverbService] \x1B[31mError parsing message: ");

// An event whose data is a JSON text of about `chars` characters (the frame escapes it
// once more).
QJsonObject payload(int seq, int chars) {
    return QJsonObject{{"seq", seq}, {"body", QString(chars, u'x')}};
}

// Keeps only the body's length, so megabytes of filler need not be stored or compared.
struct Received {
    int seq = 0;
    qsizetype bodyChars = 0;
    QString text; // the data when it is not JSON
};

class ReverbLargeFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.connect());
        // toObject() on a plain string gives an empty object, so a text that is not JSON is
        // recorded as seq 0 with 0 body characters and is told apart by `text`.
        h.subscribe(channel, {{QStringLiteral("Post"), [this](const QJsonValue& data) {
                                   const QJsonObject object = data.toObject();
                                   received.push_back({object.value("seq").toInt(),
                                                       object.value("body").toString().size(),
                                                       data.isString() ? data.toString() : ""});
                               }}});
        ASSERT_TRUE(h.waitConfirmed(channel));
    }

    // Lets every parse still running end and its continuation run.
    void settle() {
        // The wait must come first: it blocks until the pool is idle, and only then can the 200 ms
        // of event loop deliver everything the parses queued. The predicate never holds, so the
        // spin runs its full time.
        QThreadPool::globalInstance()->waitForDone();
        SocketHarness::spin([] { return false; }, 200);
    }

    SocketHarness h;
    std::vector<Received> received;
};

} // namespace

TEST_F(ReverbLargeFramesTest, ABurstOfSmallAndLargeFramesIsHandledCompleteAndInOrder) {
    constexpr int large = 1 << 20;
    const QString bareText(400 * 1024, u'y');
    // seq, body size; 0 marks the big text that is not JSON, -1 a big malformed frame.
    const std::vector<std::pair<int, int>> burst = {
        {1, 10}, {2, large}, {3, 10}, {4, 20}, {5, large}, {0, 0}, {6, 10}, {-1, 0}, {7, 10},
    };
    for (const auto& [seq, chars] : burst) {
        if (seq == 0) {
            h.backend.pushEvent(channel, QStringLiteral("Post"), bareText);
        } else if (seq < 0) {
            // The string opened after "data": is never closed, so the parser can only find the
            // fault at the very end, after 409,600 characters.
            h.backend.pusher().sendRawFrame(QStringLiteral(R"({"event":"Post","data":")") +
                                            bareText);
        } else {
            h.backend.pushEvent(channel, QStringLiteral("Post"), payload(seq, chars));
        }
    }
    // Nine frames go out but the malformed one reaches no handler, which leaves eight. The
    // assertion also guards the indexing below.
    ASSERT_TRUE(SocketHarness::spin([&] { return received.size() == 8; }));
    const std::vector<std::pair<int, int>> expected = {{1, 10},    {2, large}, {3, 10}, {4, 20},
                                                       {5, large}, {0, 0},     {6, 10}, {7, 10}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(received[i].seq, expected[i].first) << "at " << i;
        EXPECT_EQ(received[i].bodyChars, expected[i].second) << "at " << i;
    }
    EXPECT_EQ(received[5].text, bareText) << "a text that is not JSON arrives as it is";
    EXPECT_EQ(h.logLines(parseError).size(), 1) << "the malformed big frame is logged and dropped";
    // A dropped frame must leave the queue as well, or the frames after it would wait forever.
    EXPECT_EQ(h.service->pendingFrames(), 0);
    EXPECT_TRUE(h.service->isConnected());

    // Small frames take the direct path again once nothing waits.
    h.backend.pushEvent(channel, QStringLiteral("Post"), payload(8, 1));
    ASSERT_TRUE(SocketHarness::spin([&] { return received.size() == 9; }));
    EXPECT_EQ(received.back().seq, 8);
}

TEST_F(ReverbLargeFramesTest, TheUiThreadKeepsTurningWhileA20MbFrameIsParsed) {
    // Counts the event loop's turns from the moment the frame waits for its parse.
    int turns = -1;
    QTimer ticker;
    // A zero interval makes the timer fire on each pass of the event loop, so ticks stand for
    // turns.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (turns >= 0) {
            ++turns;
        } else if (h.service->pendingFrames() > 0) {
            turns = 0;
        }
    });
    int turnsAtDispatch = -1;
    h.subscribe(channel, {{QStringLiteral("Huge"), [&](const QJsonValue& data) {
                               // Taken inside the handler, because the ticker keeps counting after
                               // the dispatch.
                               turnsAtDispatch = turns;
                               received.push_back({data.toObject().value("seq").toInt(),
                                                   data.toObject().value("body").toString().size(),
                                                   {}});
                           }}});
    ticker.start();
    h.backend.pushEvent(channel, QStringLiteral("Huge"), payload(1, 20 << 20));
    ASSERT_TRUE(SocketHarness::spin([&] { return !received.empty(); }, 60000));
    EXPECT_EQ(received.front().bodyChars, 20 << 20);
    // Had the frame been parsed on arrival, no tick would have seen it waiting and the value would
    // still be -1. A 0 would mean the loop did not turn again before the dispatch.
    EXPECT_GT(turnsAtDispatch, 0) << "the frame was handled in the turn it arrived";
}

// A prepared handler reads a big frame's data where the frame is parsed, a small frame's on
// the UI thread; a plain handler of the same event gets the data as ever, after it.
TEST_F(ReverbLargeFramesTest, PreparedHandlersReadBigFramesOffTheUiThread) {
    struct Reading {
        int seq = 0;
        bool offUiThread = false;
    };
    std::vector<std::pair<Reading, int>> consumed; // reading, seq of the data handed over
    std::vector<int> plain;
    // Captures nothing, since it may run on a pool thread while the test's locals belong to the UI
    // thread.
    const auto prepare = [](const QJsonValue& data) {
        return Reading{data.toObject().value("seq").toInt(),
                       QThread::currentThread() != QCoreApplication::instance()->thread()};
    };
    const ReverbEventHandler prepared = ReverbEventHandler::prepared<Reading>(
        prepare, [&](const QJsonValue& data, Reading reading) {
            consumed.emplace_back(reading, data.toObject().value("seq").toInt());
        });
    // Both handlers are registered under one event name, and neither replaces the other.
    h.subscribe(channel, {{QStringLiteral("Read"), prepared},
                          {QStringLiteral("Read"), [&](const QJsonValue& data) {
                               plain.push_back(data.toObject().value("seq").toInt());
                           }}});
    for (const auto& [seq, chars] : {std::pair{1, 10}, {2, 1 << 20}, {3, 10}, {4, 1 << 20}}) {
        h.backend.pushEvent(channel, QStringLiteral("Read"), payload(seq, chars));
    }
    // Waiting for the plain handler is enough: it runs after the prepared one for the same frame,
    // so four plain entries imply four consumed ones.
    ASSERT_TRUE(SocketHarness::spin([&] { return plain.size() == 4; }));
    ASSERT_EQ(consumed.size(), 4u);
    for (std::size_t i = 0; i < consumed.size(); ++i) {
        const int seq = int(i) + 1;
        EXPECT_EQ(consumed[i].first.seq, seq);
        // The reading and the data handed over must stem from the same frame, even with several
        // frames under way.
        EXPECT_EQ(consumed[i].second, seq);
        // Frames 2 and 4 carry the 1 MiB bodies, so the even numbers are the ones read off the UI
        // thread.
        EXPECT_EQ(consumed[i].first.offUiThread, seq % 2 == 0) << "frame " << seq;
    }
    EXPECT_EQ(plain, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(h.service->handlerCount(channel, QStringLiteral("Read")), 2);
}

// The connection ends, or the service goes, while a big frame is being parsed.
TEST_F(ReverbLargeFramesTest, NothingIsDispatchedOnceTheConnectionEndsDuringAParse) {
    enum class End { disconnect, serverDrop, serviceDestroyed };
    for (const End end : {End::disconnect, End::serverDrop, End::serviceDestroyed}) {
        SCOPED_TRACE(int(end));
        // A service of its own on a channel of its own: the fixture's keeps listening.
        const QString own = QStringLiteral("public-drops");
        std::shared_ptr<ReverbService> service = ReverbService::create(
            h.auth, [] { return true; }, h.time);
        // A constant random value makes the reconnect delay repeatable, so that advancing 2000 ms
        // below reaches it.
        service->setRandomSource([] { return 0.5; });
        ASSERT_TRUE(h.connect(service));
        // The handler shares ownership of the counter, so a late call after the service is gone
        // would still be counted rather than touch a dead local.
        auto calls = std::make_shared<int>(0);
        ReverbChannelSubscription subscription = h.subscribe(
            own, {{QStringLiteral("Post"), [calls](const QJsonValue&) { ++*calls; }}}, service);
        ASSERT_TRUE(h.waitConfirmed(own, service));

        h.backend.pushEvent(own, QStringLiteral("Post"), payload(1, 8 << 20));
        h.backend.pushEvent(own, QStringLiteral("Post"), payload(2, 10));
        // Two frames must be waiting: the 8 MiB one in its parse and the small one held behind it
        // to keep the order. Ending the connection earlier would not test a parse under way.
        ASSERT_TRUE(SocketHarness::spin([&] { return service->pendingFrames() == 2; }, 30000));
        switch (end) {
        case End::disconnect: {
            TaskResult<void> disconnecting(service->disconnect());
            ASSERT_TRUE(SocketHarness::spin([&] { return disconnecting.isDone(); }));
            break;
        }
        case End::serverDrop:
            h.backend.dropAllConnections(true);
            ASSERT_TRUE(SocketHarness::spin([&] { return !service->isConnected(); }));
            break;
        case End::serviceDestroyed:
            subscription = {};
            service.reset();
            break;
        }
        if (service) {
            EXPECT_EQ(service->pendingFrames(), 0);
        }
        // A parse may outlive the connection, so the zero below means something only after it has
        // ended and its continuation has had its chance to run.
        settle();
        EXPECT_EQ(*calls, 0);

        if (end == End::serverDrop) {
            // The next connection delivers again.
            h.time.advance(2000);
            ASSERT_TRUE(h.waitConfirmed(own, service));
            h.backend.pushEvent(own, QStringLiteral("Post"), payload(3, 10));
            // Exactly one call shows that frames 1 and 2 were discarded and not kept for the new
            // connection.
            EXPECT_TRUE(SocketHarness::spin([&] { return *calls == 1; }));
        }
        if (service) {
            TaskResult<void> disposing(service->dispose());
            ASSERT_TRUE(SocketHarness::spin([&] { return disposing.isDone(); }));
        }
    }
    // The fixture's own service stayed subscribed to another channel, and nothing pushed here may
    // reach it.
    EXPECT_TRUE(received.empty());
}

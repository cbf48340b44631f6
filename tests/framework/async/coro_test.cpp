/*
 * Checks the coroutine helpers: delays, waiting for a signal or a network reply, running a task to
 * its end, and a result shared by several waiters. TaskResult starts a task and lets the test look
 * at it from outside, while a virtual clock moves only by advance(), so time limits are tested to
 * the millisecond. The network tests combine that clock with real loopback sockets, which need the
 * event loop.
 */
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/async/shared_flight.h"
#include "framework/async/virtual_time_source.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringListModel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// Signals with no, one and two arguments, one for each shape of result that waitForSignal() gives.
// As the class has Q_OBJECT in a source file, the .moc file has to be included further down.
class Emitter : public QObject {
    Q_OBJECT
signals:
    void none();
    void one(const QString& text);
    void two(int number, const QString& text);
};

namespace {

// Marks when a coroutine frame is unwound.
struct FrameGuard {
    // Points to a flag of the test, because the guard itself disappears with the coroutine frame.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

QCoro::Task<std::int64_t> elapsedAfterDelays(VirtualTimeSource& time, std::int64_t first,
                                             std::int64_t second) {
    co_await delay(time, first);
    co_await delay(time, second);
    co_return time.elapsedMs();
}

QCoro::Task<void> guardedDelay(TimeSource& time, const QObject* context, bool* unwound,
                               bool* ranOn) {
    // Created before the await, so it is part of the suspended frame and reports the unwinding
    // also when the delay ends by an exception.
    FrameGuard guard{unwound};
    co_await delay(time, 100, context);
    *ranOn = true;
}

TEST(DelayTest, ResumesExactlyWhenTheVirtualDelayHasPassed) {
    VirtualTimeSource time;
    // The second delay of 0 ends within the same advance as the first, so the result is 100 and
    // not later.
    TaskResult<std::int64_t> result(elapsedAfterDelays(time, 100, 0));
    time.advance(99);
    EXPECT_FALSE(result.isDone());
    time.advance(1);
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(result.get(), 100);
}

TEST(DelayTest, ChainedDelaysCompleteWithinOneAdvance) {
    VirtualTimeSource time;
    TaskResult<std::int64_t> result(elapsedAfterDelays(time, 50, 70));
    // The second timer is created while the clock is being advanced and still fires in the same
    // call. The result is 50 + 70 = 120, not 500, so the clock stands at each timer's due time
    // when it fires.
    time.advance(500);
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(result.get(), 120);
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST(DelayTest, DestroyedContextUnwindsTheCoroutineWithContextDestroyedError) {
    VirtualTimeSource time;
    auto context = std::make_unique<QObject>();
    bool unwound = false;
    bool ranOn = false;
    TaskResult<void> result(guardedDelay(time, context.get(), &unwound, &ranOn));
    time.advance(50);
    EXPECT_FALSE(result.isDone());
    // Destroyed at 50 of 100 ms. The task ends right here, inside reset(), and its error is kept
    // until get() throws it.
    context.reset();
    ASSERT_TRUE(result.isDone());
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(ranOn);
    EXPECT_THROW(result.get(), ContextDestroyedError);
    EXPECT_EQ(time.pendingTimers(), 0);
    // Moves past the original due time to show that the cancelled delay does not resume the
    // coroutine later.
    time.advance(100);
    EXPECT_FALSE(ranOn);
}

TEST(DelayTest, LiveContextDoesNotDisturbTheDelay) {
    VirtualTimeSource time;
    QObject context;
    bool unwound = false;
    bool ranOn = false;
    TaskResult<void> result(guardedDelay(time, &context, &unwound, &ranOn));
    time.advance(100);
    ASSERT_TRUE(result.isDone());
    EXPECT_NO_THROW(result.get());
    EXPECT_TRUE(ranOn);
}

class WaitForSignalTest : public ::testing::Test {
protected:
    VirtualTimeSource time;
    Emitter emitter;
};

TEST_F(WaitForSignalTest, ArrivalBeforeTheTimeOutGivesTheArgument) {
    TaskResult<std::optional<QString>> result(waitForSignal(&emitter, &Emitter::one, time, 1000));
    time.advance(999);
    EXPECT_FALSE(result.isDone());
    // The coroutine resumes inside this emit, so the result is there with no event loop, one
    // millisecond before the limit.
    emit emitter.one(QStringLiteral("hello"));
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(result.get(), QStringLiteral("hello"));
    EXPECT_EQ(time.pendingTimers(), 0) << "the time-out is cancelled";
    emit emitter.one(QStringLiteral("again")); // no longer connected
}

TEST_F(WaitForSignalTest, TimeOutGivesNulloptExactlyAtTheTimeOut) {
    TaskResult<std::optional<QString>> result(waitForSignal(&emitter, &Emitter::one, time, 1000));
    time.advance(999);
    EXPECT_FALSE(result.isDone());
    time.advance(1);
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(result.get(), std::nullopt);
    // The wait is over, so a late signal must not replace the empty result.
    emit emitter.one(QStringLiteral("late"));
    EXPECT_EQ(result.get(), std::nullopt);
}

TEST_F(WaitForSignalTest, ArgumentShapesFollowTheSignal) {
    TaskResult<std::optional<std::tuple<>>> none(
        waitForSignal(&emitter, &Emitter::none, time, 100));
    TaskResult<std::optional<std::tuple<int, QString>>> two(
        waitForSignal(&emitter, &Emitter::two, time, 100));
    emit emitter.none();
    emit emitter.two(7, QStringLiteral("seven"));
    ASSERT_TRUE(none.isDone());
    ASSERT_TRUE(two.isDone());
    // An empty tuple carries no data, so having a value is what tells an arrived signal from a
    // time-out.
    EXPECT_TRUE(none.get().has_value());
    EXPECT_EQ(two.get(), std::make_tuple(7, QStringLiteral("seven")));
}

// These model signals carry Qt's private tag as a last parameter, which code outside the class
// cannot name; the expected tuples show that it is left out of the result.
TEST_F(WaitForSignalTest, PrivateSignalTagIsNotAnArgument) {
    QStringListModel model;
    TaskResult<std::optional<std::tuple<>>> reset(
        waitForSignal(&model, &QAbstractItemModel::modelReset, time, 100));
    TaskResult<std::optional<std::tuple<QModelIndex, int, int>>> inserted(
        waitForSignal(&model, &QAbstractItemModel::rowsInserted, time, 100));
    // Two rows inserted at 0 are reported as first 0 and last 1.
    model.insertRows(0, 2);
    ASSERT_TRUE(inserted.isDone());
    EXPECT_EQ(std::get<1>(*inserted.get()), 0);
    EXPECT_EQ(std::get<2>(*inserted.get()), 1);
    // Replacing the whole list resets the model, which emits the signal the first wait is for.
    model.setStringList({QStringLiteral("a")});
    ASSERT_TRUE(reset.isDone());
    EXPECT_TRUE(reset.get().has_value());
}

TEST_F(WaitForSignalTest, DestroyedSenderEndsTheWaitAtOnce) {
    auto sender = std::make_unique<Emitter>();
    TaskResult<std::optional<QString>> result(
        waitForSignal(sender.get(), &Emitter::one, time, 1000));
    // No time has passed, yet the wait ends. It gives an empty result like a time-out, where a
    // delay whose context dies throws.
    sender.reset();
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(result.get(), std::nullopt);
    EXPECT_EQ(time.pendingTimers(), 0);
}

QCoro::Task<QString> emitBetweenCallAndAwait(Emitter& emitter, TimeSource& time) {
    // The connection is made by this call and not by the await, so the emission on the next line
    // is caught and kept until the coroutine asks for it. Connecting at the await would give
    // "missed".
    auto wait = waitForSignal(&emitter, &Emitter::one, time, 10);
    emit emitter.one(QStringLiteral("early"));
    const std::optional<QString> value = co_await wait;
    co_return value.value_or(QStringLiteral("missed"));
}

TEST_F(WaitForSignalTest, EmissionBeforeTheAwaitIsNotLost) {
    TaskResult<QString> result(emitBetweenCallAndAwait(emitter, time));
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(result.get(), QStringLiteral("early"));
}

TEST_F(WaitForSignalTest, NegativeTimeOutWaitsForever) {
    TaskResult<std::optional<QString>> result(waitForSignal(&emitter, &Emitter::one, time, -1));
    // No timer exists at all for a negative limit, so no advance of the clock can end the wait.
    EXPECT_EQ(time.pendingTimers(), 0);
    time.advance(1'000'000);
    EXPECT_FALSE(result.isDone());
    emit emitter.one(QStringLiteral("finally"));
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(result.get(), QStringLiteral("finally"));
}

// A loopback HTTP server that answers only when told to.
class AwaitReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting connections, so the loop
            // takes them until none is left.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                sockets.push_back(socket);
            }
        });
    }
    QNetworkReply* get() {
        return network.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(server.serverPort()))));
    }
    // Replies on every accepted connection without reading the request. The Content-Length of 2
    // matches the body "ok".
    void answer() {
        for (QTcpSocket* socket : sockets) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        }
    }

    QTcpServer server;
    std::vector<QTcpSocket*> sockets;
    QNetworkAccessManager network;
    VirtualTimeSource time;
};

TEST_F(AwaitReplyTest, TimeOutAbortsTheReply) {
    QNetworkReply* reply = get();
    TaskResult<QNetworkReply*> result(awaitReply(reply, time, 3000));
    // Waits until the server has the connection, so the time-out hits a request that is really
    // under way and unanswered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sockets.empty(); }, 5000));
    time.advance(2999);
    // Gives an abort that came too early the chance to show before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.isDone());
    time.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.isDone(); }, 5000));
    EXPECT_EQ(result.get(), reply);
    // Any aborted reply has the error checked below, so this separate mark is what identifies a
    // time-out.
    EXPECT_TRUE(replyTimedOut(reply));
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    // The reply is still usable after the wait, and getting rid of it is left to the caller.
    reply->deleteLater();
}

TEST_F(AwaitReplyTest, FinishedReplyCancelsTheTimeOut) {
    QNetworkReply* reply = get();
    TaskResult<QNetworkReply*> result(awaitReply(reply, time, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sockets.empty(); }, 5000));
    answer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.isDone(); }, 5000));
    EXPECT_EQ(result.get(), reply);
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), QByteArray("ok"));
    EXPECT_FALSE(replyTimedOut(reply));
    // The 3000 ms timer must go with the answer, or it would later abort a reply that is already
    // finished.
    EXPECT_EQ(time.pendingTimers(), 0);
    reply->deleteLater();
}

TEST_F(AwaitReplyTest, WithoutTimeOutWaitsForTheAnswer) {
    QNetworkReply* reply = get();
    // Gives up after 100 ms with an empty value. Meanwhile the event loop runs, which lets the
    // server accept the connection that answer() writes to, and the reply stays usable for a
    // second wait.
    auto value = runTask(awaitReply(reply), 100);
    EXPECT_EQ(value, std::nullopt) << "nothing answered yet";
    TaskResult<QNetworkReply*> result(awaitReply(reply));
    answer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.isDone(); }, 5000));
    EXPECT_EQ(result.get()->readAll(), QByteArray("ok"));
    reply->deleteLater();
}

QCoro::Task<int> failing() {
    // Awaits first, so the exception is thrown after the task's first await and has to travel
    // through runTask() to the caller.
    co_await delay(RealTimeSource::instance(), 0);
    throw std::runtime_error("boom");
}

TEST(RunTaskTest, RunsTheEventLoopUntilDoneAndRethrows) {
    const auto done = runTask(delay(RealTimeSource::instance(), 1));
    EXPECT_TRUE(done.has_value());
    EXPECT_THROW(runTask(failing()), std::runtime_error);
}

} // namespace

#include "coro_test.moc"

// Callers that wait on one flight all get its result, in the order they came; a late one
// gets it at once.
TEST(SharedFlightTest, EveryWaiterGetsTheOneResultInArrivalOrder) {
    auto flight = std::make_shared<SharedFlight<QString>>();
    QStringList seen;
    // The name is taken by value because it is used after the suspension, when the caller's
    // temporary is gone. The captured locals live until the end of the test, longer than the
    // waits.
    auto waitAs = [&](QString name) -> QCoro::Task<void> {
        QCoro::Task<QString> waiting = SharedFlight<QString>::wait(flight);
        const QString result = co_await waiting;
        seen.append(name + QLatin1Char('=') + result);
    };
    // Each call runs at once up to its wait, so the order of these two lines is the order of
    // arrival.
    QCoro::Task<void> first = waitAs(QStringLiteral("a"));
    QCoro::Task<void> second = waitAs(QStringLiteral("b"));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(flight->isDone());

    // Resumes both waiters before it returns; the check below runs without an event loop.
    flight->finish(QStringLiteral("ok"));
    EXPECT_EQ(seen, (QStringList{"a=ok", "b=ok"}));

    // The flight has already finished, so this call gets its result without being suspended for a
    // later finish().
    QCoro::Task<void> late = waitAs(QStringLiteral("c"));
    EXPECT_EQ(seen.last(), QStringLiteral("c=ok"));
}

/*
 * Suspends a coroutine until a delay, a network reply or a signal is over, and resumes it from the
 * callback that ends the wait. Delays and signal waits keep their state in a shared object:
 * several events can end them, a finished flag lets only the first through, and an end that comes
 * before the suspension is seen by await_ready. spinEventLoopUntil serves ordinary code instead,
 * blocking it while events go on being handled.
 */
#include "coro.h"

#include <QCoroNetworkReply>
#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace {

constexpr char timedOutProperty[] = "_velmora_timedOut";

// Shared by the timer callback, the destroyed handler and the awaiter: whichever
// ends the wait first resumes the coroutine, the other one finds it done.
struct DelayState {
    std::coroutine_handle<> waiter;
    TimeSource* timeSource = nullptr;
    TimeSource::TimerId timer = 0;
    QMetaObject::Connection destroyedConnection;
    bool finished = false;
    bool contextDestroyed = false;

    void finish(bool destroyed) {
        if (finished) {
            return;
        }
        // Set before the coroutine is resumed, so another end that arrives during the resumption
        // returns at once.
        finished = true;
        contextDestroyed = destroyed;
        QObject::disconnect(destroyedConnection);
        if (destroyed) {
            timeSource->cancel(timer);
        }
        if (waiter) {
            waiter.resume();
        }
    }
};

struct DelayAwaiter {
    std::shared_ptr<DelayState> state;

    bool await_ready() const noexcept { return state->finished; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
    void await_resume() const {
        if (state->contextDestroyed) {
            throw ContextDestroyedError();
        }
    }
};

} // namespace

const char* ContextDestroyedError::what() const noexcept {
    return "the context of the awaited operation was destroyed";
}

QCoro::Task<void> delay(TimeSource& timeSource, std::int64_t ms, const QObject* context) {
    auto state = std::make_shared<DelayState>();
    state->timeSource = &timeSource;
    if (context) {
        // RealTimeSource drops a timer whose context dies without calling back, so this connection
        // is what wakes the coroutine in that case.
        state->destroyedConnection =
            QObject::connect(context, &QObject::destroyed, [state] { state->finish(true); });
    }
    state->timer = timeSource.singleShot(ms, context, [state] { state->finish(false); });
    // A named awaiter: GCC 12 mishandles temporaries with destructors in co_await.
    DelayAwaiter awaiter{state};
    co_await awaiter;
}

QCoro::Task<QNetworkReply*> awaitReply(QNetworkReply* reply) {
    if (reply && !reply->isFinished()) {
        co_await reply;
    }
    co_return reply;
}

QCoro::Task<QNetworkReply*> awaitReply(QNetworkReply* reply, TimeSource& timeSource,
                                       std::int64_t timeoutMs) {
    if (!reply || reply->isFinished()) {
        co_return reply;
    }
    QPointer<QNetworkReply> guard(reply);
    const TimeSource::TimerId timer = timeSource.singleShot(timeoutMs, reply, [guard] {
        if (guard && !guard->isFinished()) {
            // Marked before abort(), because abort() finishes the reply and can resume the waiting
            // coroutine at once, and its caller may then ask replyTimedOut().
            guard->setProperty(timedOutProperty, true);
            guard->abort();
        }
    });
    co_await reply;
    timeSource.cancel(timer);
    // Null when the reply was deleted during the wait.
    co_return guard.data();
}

bool replyTimedOut(const QNetworkReply* reply) {
    return reply && reply->property(timedOutProperty).toBool();
}

namespace asyncdetail {

// The destruction handler and the timer callback hold a plain this, so neither may outlive the
// object. timeSource_ is still null if arm() never ran, as with a null sender.
SignalWait::~SignalWait() {
    QObject::disconnect(signalConnection);
    QObject::disconnect(destroyedConnection_);
    if (!finished_ && timeSource_) {
        timeSource_->cancel(timer_);
    }
}

void SignalWait::arm(QObject* sender, TimeSource& timeSource, std::int64_t timeoutMs) {
    timeSource_ = &timeSource;
    // Plain pointer: this object lives as long as the connection's slot holds it.
    destroyedConnection_ = QObject::connect(sender, &QObject::destroyed, [this] { finish(); });
    // A negative time-out arms no timer and leaves timer_ at 0, which finish() reads as nothing to
    // cancel.
    if (timeoutMs >= 0) {
        timer_ = timeSource.singleShot(timeoutMs, sender, [this] { finish(); });
    }
}

void SignalWait::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    QObject::disconnect(signalConnection);
    QObject::disconnect(destroyedConnection_);
    if (timer_) {
        timeSource_->cancel(timer_);
    }
    // Resuming comes last: the coroutine may run to its end inside resume() and release this
    // object, so no member is touched afterwards.
    if (waiter) {
        waiter.resume();
    }
}

bool spinEventLoopUntil(const std::function<bool()>& done, int maxWaitMs) {
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer poll;
    // A condition seen true counts even if asking again would now say false (callers'
    // conditions may process events themselves).
    bool reached = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!reached && done()) {
            reached = true;
            loop.quit();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The condition is asked about once a millisecond, so the caller can learn of the end slightly
    // late.
    poll.start(1);
    deadline.start(maxWaitMs);
    loop.exec();
    // A condition that came true after the last poll still counts at the deadline.
    return reached || done();
}

} // namespace asyncdetail

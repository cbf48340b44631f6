/*
 * Follows a meeting minute's summary while it is streamed over the minute's socket channel, and
 * reports the text so far through the owner's callbacks. A start waits a bounded time for the
 * socket and then subscribes; after that, channel events and two timers drive one shared Core.
 * Deltas are buffered by sequence number, and each stored one reports the whole text again. The
 * first-chunk timer turns silence into a failure, while the idle timer turns a pause after some
 * text into completion. Timers and event handlers hold the Core weakly, so they do not keep it
 * alive.
 */
#include "features/meeting_minute/presentation/controllers/summary_stream_controller.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/socket/channel_subscription_slot.h"
#include "core/socket/reverb_channel_subscription.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"
#include "utils/common/markdown_utils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QObject>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

QString summaryPayloadText(const QJsonObject& payload) {
    return QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

// The keys sit either at the top level or inside a `data` map.
QJsonObject unwrapSummaryPayload(const QJsonValue& payload) {
    // Anything but an object becomes an empty one, in which every later lookup finds nothing. With
    // {"data":{"seq":3}} the result is {"seq":3}; if `data` is not a map, the outer object is
    // used.
    if (!payload.isObject()) {
        return {};
    }
    const QJsonObject object = payload.toObject();
    const QJsonValue inner = object.value(QStringLiteral("data"));
    return inner.isObject() ? inner.toObject() : object;
}

// An integer, or a text holding one.
std::optional<int> summaryStreamInt(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The round trip through an integer rejects fractions: 3.0 gives 3, 3.5 gives nothing.
        if (number == static_cast<double>(static_cast<qint64>(number))) {
            return static_cast<int>(number);
        }
        return std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        // Blanks around the digits are allowed, other characters are not: " 7 " gives 7, "7a"
        // gives nothing.
        const int parsed = value.toString().trimmed().toInt(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

// Resumes its waiter once: when the connection wait ends or when its time is up.
struct SummaryConnectionWait {
    bool done = false;
    bool timedOut = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    // The connection and the timer both call this, and only the first call counts. The waiter is
    // taken out before it is resumed, because a coroutine handle must not be resumed twice for one
    // suspension.
    void finish() {
        if (done) {
            return;
        }
        done = true;
        if (auto handle = std::exchange(waiter, {})) {
            handle.resume();
        }
    }
};

struct SummaryConnectionWaitAwaiter {
    std::shared_ptr<SummaryConnectionWait> wait;
    // The connection may be ready before anyone waits. Then finish() found no waiter, and the wait
    // must not suspend, as nothing would resume it.
    bool await_ready() const noexcept { return wait->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { wait->waiter = handle; }
    void await_resume() const noexcept {}
};

// Runs beside the waiting start, which does not await it. The shared wait stays alive here even
// when the start has already given up on a timeout.
QCoro::Task<void>
driveSummaryConnectionWait(SummaryStreamController::AwaitConnection awaitConnection,
                           std::shared_ptr<SummaryConnectionWait> wait) {
    try {
        QCoro::Task<void> connecting = awaitConnection();
        co_await connecting;
    } catch (...) {
        // An error that arrives after the timeout is dropped, since the start has already gone on.
        if (!wait->done) {
            wait->error = std::current_exception();
        }
    }
    wait->finish();
}

QCoro::Task<SummaryStreamController::Release>
openSummarySubscription(SummaryStreamController::Subscribe subscribe, QString channel,
                        ReverbHandlerMap events) {
    QCoro::Task<SummaryStreamController::Release> subscribing =
        subscribe(std::move(channel), std::move(events));
    const SummaryStreamController::Release release = co_await subscribing;
    co_return release;
}

// Resumes a waiting call once the first connect attempt of the session is over.
struct SummaryConnectGate {
    bool open = false;
    std::coroutine_handle<> waiter;
    ProviderSubscription subscription;

    // Opens the gate once; later state changes find it open and do nothing.
    void release() {
        if (open) {
            return;
        }
        open = true;
        if (auto handle = std::exchange(waiter, {})) {
            handle.resume();
        }
    }
};

struct SummaryConnectGateAwaiter {
    std::shared_ptr<SummaryConnectGate> gate;
    bool await_ready() const noexcept { return gate->open; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { gate->waiter = handle; }
    void await_resume() const noexcept {}
};

// Returns at once unless the connection state is loading. Otherwise it waits for the first state
// that is not loading, whether that is a value or an error, so a return does not mean the socket
// is connected. The container must outlive the wait.
QCoro::Task<void> awaitSummaryConnection(ProviderContainer* container) {
    if (!container->read(reverbConnectionProvider).state().isLoading()) {
        co_return;
    }
    auto gate = std::make_shared<SummaryConnectGate>();
    // The gate owns the subscription, and the subscription owns the listener. A strong pointer in
    // the listener would close that circle and keep the gate alive.
    std::weak_ptr<SummaryConnectGate> weak = gate;
    gate->subscription =
        container->listen(reverbConnectionProvider, [weak](const AsyncValue<bool>& value) {
            if (value.isLoading()) {
                return;
            }
            if (auto held = weak.lock()) {
                held->release();
            }
        });
    SummaryConnectGateAwaiter awaiter{gate};
    co_await awaiter;
    gate->subscription.close();
}

QCoro::Task<SummaryStreamController::Release>
subscribeSummaryChannel(std::shared_ptr<ReverbService> service, QString channel,
                        ReverbHandlerMap events) {
    QCoro::Task<ReverbChannelSubscription> subscribing =
        service->subscribeWithAutoReconnect(std::move(channel), std::move(events));
    const ReverbChannelSubscription subscription = co_await subscribing;
    // The closure carries its own copy of the subscription, so whoever holds it can end the
    // subscription without knowing the service.
    co_return [subscription] { subscription.dispose(); };
}

} // namespace

struct SummaryStreamController::Core {
    Core(Params p, TimeSource& t) : params(std::move(p)), time(t) {}

    Params params;
    TimeSource& time;
    // Bounds the timers to the controller's life.
    QObject timerContext;
    // Keyed by sequence number. QMap iterates in key order, so chunks that arrive as 1, 3, 2 are
    // still read as 1, 2, 3.
    QMap<int, QString> chunks;
    // The characters in `chunks`, kept with every change.
    qsizetype chunkLength = 0;
    bool receivedChunk = false;
    bool disposed = false;
    std::optional<TimeSource::TimerId> firstChunkTimer;
    std::optional<TimeSource::TimerId> idleTimer;
    ChannelSubscriptionSlot subscriptionSlot;
    // Set by the controller right after construction. Timers and event handlers are built from it,
    // so they would do nothing if it were unset; a strong pointer here would keep the Core alive
    // forever.
    std::weak_ptr<Core> self;

    QString channelName() const { return SocketChannels::meetingMinute(params.meetingMinuteId); }

    bool isForAnotherMinute(const QJsonObject& payload) const {
        const QJsonValue id = payload.value(QStringLiteral("meeting_minute_id"));
        // Only a non-empty text id that differs rejects the event. An event without an id is taken
        // as meant for this minute, since it came over this minute's channel.
        return id.isString() && !id.toString().isEmpty() && id.toString() != params.meetingMinuteId;
    }

    // Forgets the id as well, so cancelling twice is harmless.
    void cancelTimer(std::optional<TimeSource::TimerId>& timer) {
        if (timer) {
            time.cancel(*timer);
            timer.reset();
        }
    }

    TimeSource::TimerId arm(std::int64_t delayMs, void (Core::*fire)()) {
        std::weak_ptr<Core> weak = self;
        return time.singleShot(delayMs, &timerContext, [weak, fire] {
            // The locked pointer keeps the Core alive until the handler returns, even if a
            // callback destroys the controller.
            if (const std::shared_ptr<Core> core = weak.lock()) {
                ((*core).*fire)();
            }
        });
    }

    // Prepares a new run but leaves the subscription alone.
    void reset() {
        chunks.clear();
        chunkLength = 0;
        receivedChunk = false;
        cancelTimer(firstChunkTimer);
        cancelTimer(idleTimer);
    }

    void teardownSubscription() { subscriptionSlot.release(); }

    // Keeps the chunks and does not mark the Core disposed, so a later start is still possible.
    void stop() {
        teardownSubscription();
        cancelTimer(firstChunkTimer);
        cancelTimer(idleTimer);
    }

    void armFirstChunkTimer() {
        cancelTimer(firstChunkTimer);
        firstChunkTimer = arm(firstChunkTimeoutMs, &Core::onFirstChunkTimeout);
    }

    // Called again for each stored delta, which pushes the deadline back; it fires only after a
    // full idle period without one.
    void armIdleTimer() {
        cancelTimer(idleTimer);
        idleTimer = arm(idleTimeoutMs, &Core::onStreamIdle);
    }

    void onFirstChunkTimeout() {
        // The timer has already fired, so its id is dropped rather than cancelled.
        firstChunkTimer.reset();
        if (disposed || receivedChunk) {
            return;
        }
        devLogAs<SummaryStreamController>(
            QStringLiteral("timed out waiting for first summary chunk"));
        teardownSubscription();
        params.onFailed();
    }

    // Completes without releasing the subscription. A later delta is still shown and arms the
    // timer again, so onComplete can be called more than once in a run.
    void onStreamIdle() {
        idleTimer.reset();
        if (disposed || !receivedChunk) {
            return;
        }
        devLogAs<SummaryStreamController>(QStringLiteral("stream idle — marking complete"));
        params.onComplete();
    }

    void onStreamStarted(const QJsonValue& payload) {
        const QJsonObject data = unwrapSummaryPayload(payload);
        if (isForAnotherMinute(data) || disposed) {
            return;
        }
        devLogAs<SummaryStreamController>(
            QStringLiteral("MeetingMinuteSummaryStarted (buffer reset): ") +
            summaryPayloadText(data));
        // The server begins the text anew on the same subscription. Old chunks must go first, or
        // numbers not yet sent again would leave old text among the new.
        chunks.clear();
        chunkLength = 0;
        receivedChunk = false;
        cancelTimer(idleTimer);
        armFirstChunkTimer();
        params.onRestarted();
    }

    void onStreamDelta(const QJsonValue& payload) {
        try {
            const QJsonObject data = unwrapSummaryPayload(payload);
            if (isForAnotherMinute(data)) {
                return;
            }
            const QJsonValue delta = data.value(QStringLiteral("delta"));
            // An empty delta is ignored entirely: it does not count as a first chunk and does not
            // extend the idle time.
            if (!delta.isString() || delta.toString().isEmpty()) {
                return;
            }
            // Without a usable number the chunk goes after those counted so far: with three chunks
            // stored it gets 4.
            const int seq = summaryStreamInt(data.value(QStringLiteral("seq")))
                                .value_or(static_cast<int>(chunks.size()) + 1);
            if (disposed) {
                return;
            }
            const QString text = delta.toString();
            // A repeated number replaces its chunk, so the old length comes off first. With "Hel"
            // and "lo" stored, the length is 5; replacing "lo" by "p!!" gives 5 - 2 + 3 = 6.
            if (const auto replaced = chunks.constFind(seq); replaced != chunks.constEnd()) {
                chunkLength -= replaced.value().size();
            }
            chunks.insert(seq, text);
            chunkLength += text.size();
            receivedChunk = true;
            cancelTimer(firstChunkTimer);
            armIdleTimer();
            // The whole text again, in sequence order, copied once into its final size.
            QString assembled(chunkLength, Qt::Uninitialized);
            // The buffer starts uninitialized and the copy has no bounds check, so chunkLength
            // must equal the sum of the chunk sizes exactly.
            QChar* out = assembled.data();
            for (const QString& chunk : std::as_const(chunks)) {
                std::copy(chunk.cbegin(), chunk.cend(), out);
                out += chunk.size();
            }
            params.onTextChanged(MarkdownUtils::stripEnclosingCodeFence(assembled));
        } catch (...) {
            devLogAs<SummaryStreamController>(QStringLiteral("error handling summary delta: ") +
                                              exceptionText(std::current_exception()));
        }
    }

    // The end marker can overtake deltas. It completes the run only if enough chunks are here, and
    // fails it if none ever came.
    void onSummarized(const QJsonValue& payload) {
        try {
            const QJsonObject data = unwrapSummaryPayload(payload);
            if (isForAnotherMinute(data) || disposed) {
                return;
            }
            const std::optional<int> total = summaryStreamInt(data.value(QStringLiteral("total")));
            devLogAs<SummaryStreamController>(
                QStringLiteral("MeetingMinuteSummarized: total %1, received %2")
                    .arg(total ? QString::number(*total) : QStringLiteral("null"))
                    .arg(chunks.size()));
            cancelTimer(firstChunkTimer);
            if (receivedChunk) {
                // With a total of 5 and 3 chunks stored, the run stays open for late deltas and
                // the idle timer completes it. Replaced chunks count once. Without a total, the
                // run completes right away.
                if (total && chunks.size() < *total) {
                    armIdleTimer();
                    return;
                }
                cancelTimer(idleTimer);
                params.onComplete();
                return;
            }
            cancelTimer(idleTimer);
            teardownSubscription();
            params.onFailed();
        } catch (...) {
            devLogAs<SummaryStreamController>(QStringLiteral("error handling summarized marker: ") +
                                              exceptionText(std::current_exception()));
        }
    }

    void onSummaryFailed(const QJsonValue& payload) {
        const QJsonObject data = unwrapSummaryPayload(payload);
        if (isForAnotherMinute(data) || disposed) {
            return;
        }
        devLogAs<SummaryStreamController>(QStringLiteral("MeetingMinuteSummaryFailed: ") +
                                          summaryPayloadText(data));
        // Timers and subscription go before the callback, so the owner can start again from inside
        // onFailed without the new run being stopped here.
        stop();
        params.onFailed();
    }

    ReverbHandlerMap events() const {
        // The service keeps these handlers, so they hold the Core weakly; an event that comes
        // after the Core is gone does nothing.
        std::weak_ptr<Core> weak = self;
        const auto bound = [weak](void (Core::*handler)(const QJsonValue&)) {
            return ReverbEventHandler([weak, handler](const QJsonValue& payload) {
                if (const std::shared_ptr<Core> core = weak.lock()) {
                    ((*core).*handler)(payload);
                }
            });
        };
        return {
            {QStringLiteral("MeetingMinuteSummaryStarted"), bound(&Core::onStreamStarted)},
            {QStringLiteral("MeetingMinuteSummaryDelta"), bound(&Core::onStreamDelta)},
            {QStringLiteral("MeetingMinuteSummarized"), bound(&Core::onSummarized)},
            {QStringLiteral("MeetingMinuteSummaryFailed"), bound(&Core::onSummaryFailed)},
        };
    }
};

SummaryStreamController::SummaryStreamController(Params params, TimeSource& time)
    : core_(std::make_shared<Core>(std::move(params), time)) {
    core_->self = core_;
}

// A start still waiting holds the Core itself, so the disposed mark, not destruction, is what
// tells it to give up.
SummaryStreamController::~SummaryStreamController() {
    dispose();
}

SummaryStreamController::AwaitConnection
SummaryStreamController::connectionWaitOf(ProviderContainer& container) {
    // Only the pointer is kept, so the container must outlive the returned function.
    ProviderContainer* held = &container;
    return [held] { return awaitSummaryConnection(held); };
}

SummaryStreamController::Subscribe
SummaryStreamController::subscribeWithServiceOf(ProviderContainer& container) {
    ProviderContainer* held = &container;
    return [held](QString channel, ReverbHandlerMap events) {
        // The service is read on each subscribe, not when the function is made.
        return subscribeSummaryChannel(held->read(reverbServiceProvider), std::move(channel),
                                       std::move(events));
    };
}

QCoro::Task<bool> SummaryStreamController::start() {
    return runStart(core_);
}

// Takes the Core by value, so the coroutine can go on after the controller is destroyed. Failures
// are logged and returned as false; onFailed is not called for them.
QCoro::Task<bool> SummaryStreamController::runStart(std::shared_ptr<Core> core) {
    if (core->disposed) {
        co_return false;
    }
    // Drops the text, timers and subscription of an earlier run before anything is awaited.
    core->reset();
    core->teardownSubscription();
    const QString channel = core->channelName();
    try {
        // A wait of its own for each start, so a late timeout or connection from an earlier start
        // cannot touch this one.
        auto wait = std::make_shared<SummaryConnectionWait>();
        const TimeSource::TimerId waitTimer =
            core->time.singleShot(socketWaitTimeoutMs, &core->timerContext, [wait] {
                wait->timedOut = true;
                wait->finish();
            });
        driveSummaryConnectionWait(core->params.awaitConnection, wait);
        SummaryConnectionWaitAwaiter awaiter{wait};
        co_await awaiter;
        // Needed when the connection won, so that the timer does not stay pending for the rest of
        // its time.
        core->time.cancel(waitTimer);
        if (wait->timedOut) {
            throw std::runtime_error("socket connection wait timed out after 15 s");
        }
        if (wait->error) {
            std::rethrow_exception(wait->error);
        }
        // The controller may have been disposed during the wait; subscribing now would serve
        // nobody.
        if (core->disposed) {
            co_return false;
        }
        const Subscribe subscribe = core->params.subscribe;
        const ReverbHandlerMap events = core->events();
        // The opener captures copies and not the Core. The slot keeps the release function, which
        // teardownSubscription() later relies on.
        QCoro::Task<bool> acquiring = core->subscriptionSlot.acquire([subscribe, channel, events] {
            return openSummarySubscription(subscribe, channel, events);
        });
        const bool acquired = co_await acquiring;
        if (!acquired) {
            co_return false;
        }
    } catch (...) {
        devLogAs<SummaryStreamController>(QStringLiteral("subscribe failed for ") + channel +
                                          QStringLiteral(": ") +
                                          exceptionText(std::current_exception()));
        co_return false;
    }
    devLogAs<SummaryStreamController>(QStringLiteral("subscribed to ") + channel);
    co_return true;
}

// Separate from start(), which arms no first-chunk timer itself and clears any that is running.
// Call it after start(), or the timer is lost.
void SummaryStreamController::armWatchdog() {
    if (core_->disposed) {
        return;
    }
    core_->armFirstChunkTimer();
}

void SummaryStreamController::stop() {
    core_->stop();
}

void SummaryStreamController::dispose() {
    // Marked before stopping, so callbacks and a pending start that run later see it. It is never
    // cleared, so every later start returns false.
    core_->disposed = true;
    core_->stop();
}

// Counts distinct sequence numbers, not the deltas received.
int SummaryStreamController::storedChunkCount() const {
    return static_cast<int>(core_->chunks.size());
}

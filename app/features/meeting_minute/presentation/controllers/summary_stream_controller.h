#pragma once

#include "core/socket/reverb_event_handler.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class ProviderContainer;
class TimeSource;

// Follows one minute's private channel while the server writes its summary: keeps the
// numbered chunks in order, hands the whole text so far to its owner after every chunk and
// decides when the stream is complete (marker, or 3 s of silence after a chunk) or failed
// (no chunk within 90 s, a marker before any chunk, the failure event).
//
// The owner calls start(); when it yields true it sends the summarize request, then
// armWatchdog() on success or stop() on failure. A retry repeats that on the same object.
// At most one subscription is live at a time; after dispose() nothing runs any more.
class SummaryStreamController {
public:
    using Release = std::function<void()>;
    // Completes when the socket's first connection attempt is over (its outcome is ignored).
    using AwaitConnection = std::function<QCoro::Task<void>()>;
    // Subscribes the handlers on the channel and yields what ends that subscription.
    using Subscribe =
        std::function<QCoro::Task<Release>(QString channelName, ReverbHandlerMap events)>;

    struct Params {
        QString meetingMinuteId;
        AwaitConnection awaitConnection;
        Subscribe subscribe;
        std::function<void(const QString&)> onTextChanged;
        std::function<void()> onComplete;
        std::function<void()> onFailed;
        std::function<void()> onRestarted;
    };

    static constexpr std::int64_t socketWaitTimeoutMs = 15'000;
    static constexpr std::int64_t firstChunkTimeoutMs = 90'000;
    static constexpr std::int64_t idleTimeoutMs = 3'000;
    static constexpr char logName[] = "SummaryStreamController";

    SummaryStreamController(Params params, TimeSource& time);
    // Disposes.
    ~SummaryStreamController();
    SummaryStreamController(const SummaryStreamController&) = delete;
    SummaryStreamController& operator=(const SummaryStreamController&) = delete;

    // The socket callables of a session: the wait for reverbConnectionProvider and
    // ReverbService::subscribeWithAutoReconnect. The container must outlive the controller.
    static AwaitConnection connectionWaitOf(ProviderContainer& container);
    static Subscribe subscribeWithServiceOf(ProviderContainer& container);

    // True when the channel subscription is in place.
    QCoro::Task<bool> start();
    void armWatchdog();
    void stop();
    void dispose();

    // Chunks kept since the last reset.
    int storedChunkCount() const;

private:
    struct Core;
    static QCoro::Task<bool> runStart(std::shared_ptr<Core> core);

    std::shared_ptr<Core> core_;
};

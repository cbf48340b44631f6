#pragma once

#include "util/faultwick_logger.h"

#include <QCoroTask>
#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>

namespace faultwick {

// Runs a drain of the unsent events when the application returns to the foreground and when
// the network comes back after being gone. A trigger that arrives while a drain runs is
// dropped, not queued. Logs to "faultwick.transport.retry". UI thread only.
//
// The start-up feeds it: the application's lifecycle changes (or onResumed()) and every
// connectivity report of the connectivity monitor. The first report after construction that
// says online starts nothing, since the scheduler assumes it starts online.
class RemoteDrainScheduler {
public:
    // The drain operation: DriftReportTransport::drainPending of the library's transport.
    using DrainOperation = std::function<QCoro::Task<void>()>;

    explicit RemoteDrainScheduler(DrainOperation drain);
    ~RemoteDrainScheduler();
    RemoteDrainScheduler(const RemoteDrainScheduler&) = delete;
    RemoteDrainScheduler& operator=(const RemoteDrainScheduler&) = delete;

    // A lifecycle change; only the change to the active (resumed) state triggers a drain.
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    // The application came back to the foreground.
    void onResumed();
    // A connectivity report: whether any network is available now. A change from offline to
    // online triggers a drain.
    void onConnectivityChanged(bool online);

    bool isDraining() const;
    bool wasOnline() const;

private:
    struct State;

    static void drain(const std::shared_ptr<State>& state);
    static QCoro::Task<void> runDrain(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

} // namespace faultwick

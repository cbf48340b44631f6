/*
 * Guards the repository's prune with the enabled option and ends its failures in a log line, so
 * awaiting callers see a normal finish either way.
 */
#include "ws/drift_ws_recorder.h"

#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "options/error_report_options.h"
#include "ws/ws_repository.h"

namespace faultwick {

DriftWsRecorder::DriftWsRecorder(std::shared_ptr<const ErrorReportOptions> options,
                                 std::shared_ptr<WsRepository> repository)
    : options_(std::move(options)), repository_(std::move(repository)) {
}

QCoro::Task<void> DriftWsRecorder::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                      int maxConnections) {
    // Read on every call, so nothing is cached here from construction.
    if (!options_->enabled) {
        co_return;
    }
    try {
        QCoro::Task<void> pruning = repository_->pruneByCountAndAge(maxAge, maxConnections);
        co_await pruning;
    } catch (...) {
        // Takes the text of the exception being handled, so it belongs inside this handler.
        const QString reason = CaughtError::currentText();
        logger_.severe(QStringLiteral("ws.prune.fail reason=") + reason, reason,
                       StackTrace::current().text());
    }
}

} // namespace faultwick

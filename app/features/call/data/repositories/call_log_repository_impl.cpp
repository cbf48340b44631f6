/*
 * Runs the two call-history reads as coroutines on the remote data source and hands each outcome
 * back as a Result. A finished read is wrapped in Success; anything thrown on the way is turned
 * into a failure by caughtFailure, which gets the shared kCallLogRead settings and a prefix naming
 * the read.
 */
#include "features/call/data/repositories/call_log_repository_impl.h"

#include "base_repositories/api/remote_call.h"
#include "features/call/data/datasources/call_log_remote_datasource.h"

namespace {

// The data source raises; a read's failure line carries the stack that caught it.
constexpr RemoteCallLog kCallLogRead{.log = devLoggerOf<CallLogRepositoryImpl>(),
                                     .refused = nullptr,
                                     .caught = "{call}{message} ({error})\n{trace}"};

} // namespace

CallLogRepositoryImpl::CallLogRepositoryImpl(std::shared_ptr<CallLogRemoteDatasource> datasource)
    : datasource_(std::move(datasource)) {
}

QCoro::Task<Result<CallLogPage>>
CallLogRepositoryImpl::getCallLogs(int limit, qint64 offset, QString peerId, QString search) {
    try {
        // The task is created inside the try block as well as awaited there, so an exception from
        // starting the read takes the same path as one from waiting for it.
        QCoro::Task<CallLogPage> reading =
            datasource_->getCallLogs(limit, offset, std::move(peerId), std::move(search));
        CallLogPage page = co_await reading;
        co_return Success<CallLogPage>{std::move(page)};
    } catch (...) {
        co_return caughtFailure(kCallLogRead, QStringLiteral("Call history read failed: "));
    }
}

QCoro::Task<Result<CallDetail>> CallLogRepositoryImpl::getCallDetail(QString callId) {
    try {
        // callId is copied rather than moved, because the catch block still needs it for the
        // failure text.
        QCoro::Task<CallDetail> reading = datasource_->getCallDetail(callId);
        CallDetail detail = co_await reading;
        co_return Success<CallDetail>{std::move(detail)};
    } catch (...) {
        co_return caughtFailure(kCallLogRead, QStringLiteral("Call detail read failed for ") +
                                                  callId + QStringLiteral(": "));
    }
}

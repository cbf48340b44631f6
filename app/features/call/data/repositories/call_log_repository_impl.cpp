#include "features/call/data/repositories/call_log_repository_impl.h"

#include "client/stack_trace.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/call/data/datasources/call_log_remote_datasource.h"

namespace {

Failure callLogFailure(const QString& prefix) {
    const std::exception_ptr error = std::current_exception();
    const QString message = ExceptionHandler::handleException(error);
    devLog(prefix + message + QStringLiteral(" (") + exceptionText(error) + QStringLiteral(")\n") +
               faultwick::StackTrace::current().text(),
           QString::fromLatin1(CallLogRepositoryImpl::logName));
    return Failure{message, error};
}

} // namespace

CallLogRepositoryImpl::CallLogRepositoryImpl(std::shared_ptr<CallLogRemoteDatasource> datasource)
    : datasource_(std::move(datasource)) {
}

QCoro::Task<Result<CallLogPage>>
CallLogRepositoryImpl::getCallLogs(int limit, qint64 offset, QString peerId, QString search) {
    try {
        QCoro::Task<CallLogPage> reading =
            datasource_->getCallLogs(limit, offset, std::move(peerId), std::move(search));
        CallLogPage page = co_await reading;
        co_return Success<CallLogPage>{std::move(page)};
    } catch (...) {
        co_return callLogFailure(QStringLiteral("Call history read failed: "));
    }
}

QCoro::Task<Result<CallDetail>> CallLogRepositoryImpl::getCallDetail(QString callId) {
    try {
        QCoro::Task<CallDetail> reading = datasource_->getCallDetail(callId);
        CallDetail detail = co_await reading;
        co_return Success<CallDetail>{std::move(detail)};
    } catch (...) {
        co_return callLogFailure(QStringLiteral("Call detail read failed for ") + callId +
                                 QStringLiteral(": "));
    }
}

/*
 * Declares the repository through which call-history pages and single call details are read, each
 * as a coroutine that yields a Result.
 */
#pragma once

#include "features/call/domain/repositories/call_log_repository.h"

#include <memory>

class CallLogRemoteDatasource;

// Turns the data source's failures into ExceptionHandler's text, with a log line.
class CallLogRepositoryImpl final : public CallLogRepository {
public:
    static constexpr char logName[] = "CallLogRepositoryImpl";

    explicit CallLogRepositoryImpl(std::shared_ptr<CallLogRemoteDatasource> datasource);

    QCoro::Task<Result<CallLogPage>> getCallLogs(int limit, qint64 offset, QString peerId,
                                                 QString search) override;
    QCoro::Task<Result<CallDetail>> getCallDetail(QString callId) override;

private:
    // Held through a shared pointer, so a forward declaration of the source is enough in this
    // header.
    std::shared_ptr<CallLogRemoteDatasource> datasource_;
};

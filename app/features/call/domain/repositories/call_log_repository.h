#pragma once

#include "core/types/result.h"
#include "features/call/domain/entities/call_detail.h"
#include "features/call/domain/entities/call_log_page.h"

#include <QCoroTask>
#include <QString>

// The signed-in user's call history. Never throws.
class CallLogRepository {
public:
    static constexpr int pageSize = 30;

    virtual ~CallLogRepository() = default;

    // An empty peer id reads the whole history; an empty search filters nothing.
    virtual QCoro::Task<Result<CallLogPage>> getCallLogs(int limit, qint64 offset, QString peerId,
                                                         QString search) = 0;
    virtual QCoro::Task<Result<CallDetail>> getCallDetail(QString callId) = 0;
};

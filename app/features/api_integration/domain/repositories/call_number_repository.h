/*
 * Declares the asynchronous interface for listing, creating and updating inbound numbers, with
 * failures carried in Result.
 */
#pragma once

#include "core/types/result.h"
#include "features/api_integration/domain/entities/call_number.h"

#include <QCoroTask>
#include <QList>

// The company's inbound numbers with their IVR.
class CallNumberRepository {
public:
    virtual ~CallNumberRepository() = default;

    virtual QCoro::Task<Result<QList<CallNumber>>> getCallNumbers() = 0;
    virtual QCoro::Task<Result<CallNumber>> createCallNumber(CallNumberDraft draft) = 0;
    // The id travels beside the draft because CallNumberDraft has none.
    virtual QCoro::Task<Result<CallNumber>> updateCallNumber(CallNumberDraft draft, QString id) = 0;
};

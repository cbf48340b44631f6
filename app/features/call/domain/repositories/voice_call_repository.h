/*
 * Declares, as pure virtual coroutines, the requests that open a call session, start, record,
 * transfer and end calls, and look up presence. Calls are addressed by call id and transfers by
 * the id that starting one answers, so a caller must keep that id to finish or drop the transfer.
 * Arguments are taken by value, so a coroutine that implements them owns its copies across
 * suspensions.
 */
#pragma once

#include "core/types/result.h"
#include "features/call/domain/entities/call_presence.h"
#include "features/call/domain/entities/call_record_action.h"
#include "features/call/domain/entities/call_session.h"
#include "features/call/domain/entities/call_transfer_mode.h"
#include "features/call/domain/entities/originated_call.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

// Every request of the call feature except its history. Nothing is cached; each operation
// answers a Result and never throws.
class VoiceCallRepository {
public:
    virtual ~VoiceCallRepository() = default;

    virtual QCoro::Task<Result<CallSession>> startSession() = 0;
    virtual QCoro::Task<Result<OriginatedCall>> originate(QString calleeUserId, bool video) = 0;
    virtual QCoro::Task<Result<void>> hangUp(QString callId) = 0;
    virtual QCoro::Task<Result<void>> recordCall(CallRecordAction action, QString callId) = 0;
    // Answers the transfer id.
    virtual QCoro::Task<Result<QString>> transfer(QString callId, CallTransferMode mode,
                                                  QString targetUserId) = 0;
    virtual QCoro::Task<Result<void>> completeTransfer(QString transferId) = 0;
    virtual QCoro::Task<Result<void>> cancelTransfer(QString transferId) = 0;
    // The call history passes its whole set of peers in one request.
    virtual QCoro::Task<Result<QList<CallPresence>>> getPresences(QStringList userIds) = 0;
};

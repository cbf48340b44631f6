/*
 * Loads one call's detail asynchronously, for the id fixed at construction, so another call needs
 * another notifier.
 */
#pragma once

#include "features/call/domain/entities/call_detail.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// One call with its recordings.
class CallDetailNotifier : public AsyncNotifier<CallDetail> {
public:
    explicit CallDetailNotifier(QString callId) : callId_(std::move(callId)) {}

protected:
    QCoro::Task<CallDetail> build(Ref& ref) override;

private:
    QString callId_;
};

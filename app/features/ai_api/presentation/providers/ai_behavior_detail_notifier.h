#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// One behaviour with its provider settings; a failure carries the service's message.
class AiBehaviorDetailNotifier : public AsyncNotifier<AiBehavior> {
public:
    explicit AiBehaviorDetailNotifier(QString id) : id_(std::move(id)) {}

protected:
    QCoro::Task<AiBehavior> build(Ref& ref) override;

private:
    QString id_;
};

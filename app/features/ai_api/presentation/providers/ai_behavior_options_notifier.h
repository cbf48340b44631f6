#pragma once

#include "features/ai_api/domain/entities/ai_behavior_option.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The company's active AI behaviours for pickers, loaded while something watches them. A
// failed load fails with an ApiMessageException carrying the failure's message.
class AiBehaviorOptionsNotifier : public AsyncNotifier<QList<AiBehaviorOption>> {
protected:
    QCoro::Task<QList<AiBehaviorOption>> build(Ref& ref) override;
};

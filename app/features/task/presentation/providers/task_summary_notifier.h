#pragma once

#include "features/task/domain/entities/task_summary.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

// The signed-in user's task counts; a failure leaves the provider in error with its message.
class TaskSummaryNotifier : public AsyncNotifier<TaskSummary> {
protected:
    QCoro::Task<TaskSummary> build(Ref& ref) override;
};

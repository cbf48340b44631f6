#pragma once

#include "features/task/domain/entities/task.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// One task as the server has it now; a failure leaves the provider in error with its message.
class TaskByIdNotifier : public AsyncNotifier<Task> {
public:
    explicit TaskByIdNotifier(QString taskId) : taskId_(std::move(taskId)) {}

protected:
    QCoro::Task<Task> build(Ref& ref) override;

private:
    QString taskId_;
};

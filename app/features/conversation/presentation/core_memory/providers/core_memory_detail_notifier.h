#pragma once

#include "features/conversation/domain/entities/core_memory.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// One core memory read from the server by its id.
class CoreMemoryDetailNotifier : public AsyncNotifier<CoreMemory> {
public:
    explicit CoreMemoryDetailNotifier(QString memoryId) : memoryId_(std::move(memoryId)) {}

protected:
    QCoro::Task<CoreMemory> build(Ref& ref) override;

private:
    QString memoryId_;
};

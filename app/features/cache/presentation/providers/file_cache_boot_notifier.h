#pragma once

#include "framework/state/async_notifier.h"

#include <QCoroTask>

// The start-up run: orphan ".part" sweep, stale drain, cap enforcement, one after
// another; every failure is logged and the next step runs. Once per container.
class FileCacheBootNotifier : public AsyncNotifier<bool> {
public:
    static constexpr char logName[] = "Cache";

protected:
    QCoro::Task<bool> build(Ref& ref) override;
};

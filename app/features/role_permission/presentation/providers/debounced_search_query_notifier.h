#pragma once

#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// The search text once it has stayed the same for a second ("" at once).
class DebouncedSearchQueryNotifier : public AsyncNotifier<QString> {
public:
    static constexpr std::int64_t debounceMs = 1000;

protected:
    QCoro::Task<QString> build(Ref& ref) override;
};

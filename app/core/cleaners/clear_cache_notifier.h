#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>

#include <memory>

// Clears the caches of server data from the settings, then makes every screen that
// showed cached data load it afresh. The state is true while a clearing runs.
class ClearCacheNotifier : public Notifier<bool> {
public:
    // A call while a clearing runs returns at once. An error stops the run, resets the
    // state and reaches the caller.
    QCoro::Task<void> clear();

protected:
    bool build(Ref& ref) override;

private:
};

inline const NotifierProvider<ClearCacheNotifier>
    clearCacheControllerProvider({.name = "clearCacheController"});

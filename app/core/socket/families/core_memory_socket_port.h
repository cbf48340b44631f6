#pragma once

#include "framework/state/provider.h"

#include <memory>

// What the core-memory family does to the announcement feature. The feature implements it;
// until it exists the family gets the stand-in, which fetches nothing.
class CoreMemorySocketPort {
public:
    virtual ~CoreMemorySocketPort() = default;

    // Fetches the queue of announcements the user must read, when the session has a
    // company and no load is running.
    virtual void loadPendingForcedIfNeeded() = 0;
};

extern const Provider<std::shared_ptr<CoreMemorySocketPort>> coreMemorySocketPortProvider;

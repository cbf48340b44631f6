#pragma once

#include "framework/state/provider.h"

#include <memory>

// What the core-memory family does to the forced-read queue; the conversation feature's core
// memories implement it and define the provider.
class CoreMemorySocketPort {
public:
    virtual ~CoreMemorySocketPort() = default;

    // Fetches the queue of announcements the user must read, when the session has a
    // company and no load is running.
    virtual void loadPendingForcedIfNeeded() = 0;
};

extern const Provider<std::shared_ptr<CoreMemorySocketPort>> coreMemorySocketPortProvider;

#pragma once

#include "framework/state/notifier.h"

// A counter every ticket list watches: a bump makes them load again.
class WorkRequestsRevisionNotifier : public Notifier<int> {
public:
    void bump() { setState(state() + 1); }
    // Ends when the container lets the counter go; a request that outlives its form checks it
    // before bumping.
    LifetimeToken lifetime() const { return guard(); }

protected:
    int build(Ref&) override { return 0; }
};

#pragma once

#include "framework/state/notifier.h"

// Failed list fetches in a row that were answered from the stored list; 0 after a
// successful fetch.
class CompanyListStaleGenNotifier : public Notifier<int> {
public:
    void set(int value) { setState(value); }
    void increment() { setState(state() + 1); }

protected:
    int build(Ref&) override { return 0; }
};

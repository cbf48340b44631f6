#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

// True while the application is in the foreground.
class AppResumedNotifier : public Notifier<bool> {
public:
    void set(bool resumed) { setState(resumed); }

protected:
    bool build(Ref&) override { return true; }
};

inline const NotifierProvider<AppResumedNotifier> appResumedProvider({.name = "appResumed"});

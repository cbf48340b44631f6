#pragma once

#include "framework/state/value_notifier.h"

// True while the configurations load (and until the first load ends).
class AiConfigsLoadingNotifier : public ValueNotifier<bool> {
protected:
    bool build(Ref&) override { return true; }
};

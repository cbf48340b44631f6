#pragma once

#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

// The manager's screen state, shared by the desktop view and the mobile page.
extern const NotifierProvider<ValueNotifier<QString>> aiBehaviorSearchQueryProvider;
class AiBehaviorShowActiveNotifier : public ValueNotifier<bool> {
protected:
    bool build(Ref&) override { return true; }
};

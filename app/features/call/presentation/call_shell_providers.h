#pragma once

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

// Whether the current company (as listed in the session's companies, else the session's
// current company) has its PBX configured; false without a current company.
extern const Provider<bool> isWazoConfiguredProvider;

// Counts the requests to show the phone section; the main layout selects its phone tab on
// each (expanding the call window at desktop size asks for it).
extern const NotifierProvider<ValueNotifier<int>> phoneSectionRequestsProvider;

#pragma once

#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

namespace ask {

// The history sidebar's search text and whether it is folded to a narrow strip; both kept
// for the session.
extern const NotifierProvider<ValueNotifier<QString>> chatSearchQueryProvider;
extern const NotifierProvider<ValueNotifier<bool>> sidebarCollapsedProvider;

} // namespace ask

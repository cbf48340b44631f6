#pragma once

#include "async_notifier.h"
#include "notifier_provider.h"

// Notifier providers for AsyncNotifier subclasses. They are the same templates
// as for synchronous notifiers; the names say what the provider holds.
// Reading gives N&; listeners receive AsyncValue<T>.
template <class N> using AsyncNotifierProvider = NotifierProvider<N>;

template <class N, class Arg> using AsyncNotifierProviderFamily = NotifierProviderFamily<N, Arg>;

#pragma once

#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

// The tabs of the call note sheet, in display order.
enum class CallNoteTab { note, ticket, task };

// The sheet's current tab; `note` at every opening (disposed with the sheet).
extern const NotifierProvider<ValueNotifier<CallNoteTab>> callNoteTabProvider;

/*
 * Defines the provider of the sheet's tab; auto-dispose resets the choice.
 */
#include "features/call/presentation/call_note_tab_provider.h"

const NotifierProvider<ValueNotifier<CallNoteTab>> callNoteTabProvider({.name = "callNoteTab",
                                                                        .autoDispose = true});

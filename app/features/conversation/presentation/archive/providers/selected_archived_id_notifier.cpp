/*
 * Defines the auto-disposed provider for the chosen archived conversation's id, if any.
 */
#include "features/conversation/presentation/archive/providers/selected_archived_id_notifier.h"

#include "framework/state/ref.h"

const NotifierProvider<SelectedArchivedIdNotifier>
    selectedArchivedIdProvider({.name = "selectedArchivedId", .autoDispose = true});

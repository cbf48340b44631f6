#include "features/notes/presentation/providers/note_unlock_notifier.h"

#include "features/notes/presentation/providers/note_providers.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"
#include "framework/state/ref.h"

NoteUnlockState NoteUnlockNotifier::build(Ref& ref) {
    repository_ = ref.watch(noteRepositoryProvider);
    store_ = &ref.read(noteUnlockedStoreProvider);
    return NoteUnlockState{};
}

const NotifierProviderFamily<NoteUnlockNotifier, QString> noteUnlockProvider({.name = "noteUnlock",
                                                                              .autoDispose = true});

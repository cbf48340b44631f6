/*
 * Runs one unlock attempt at a time through its state: submitting, then either an error message or
 * the blank state. The body itself never enters this state; it goes to the shared unlocked store,
 * where it outlives this notifier.
 */
#include "features/notes/presentation/providers/note_unlock_notifier.h"

#include "core/logging/dev_log.h"
#include "features/notes/domain/repositories/note_repository.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"
#include "framework/state/ref.h"

NoteUnlockState NoteUnlockNotifier::build(Ref& ref) {
    repository_ = ref.watch(noteRepositoryProvider);
    store_ = &ref.read(noteUnlockedStoreProvider);
    return NoteUnlockState{};
}

QCoro::Task<bool> NoteUnlockNotifier::submit(QString pin) {
    const LifetimeToken alive = guard();
    setState(NoteUnlockState{.isSubmitting = true});
    // Local copies keep the repository and the id usable across the wait, even if the notifier is
    // released meanwhile.
    const std::shared_ptr<NoteRepository> repository = repository_;
    const QString noteId = noteId_;
    QCoro::Task<Result<Note>> unlocking = repository->unlockNote(noteId, std::move(pin));
    const Result<Note> result = co_await std::move(unlocking);
    // Must come before any use of state or `store_`, since the members may be gone by now.
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<NoteUnlockNotifier>(QStringLiteral("unlock failed ") + noteId +
                                     QStringLiteral(" - ") + failure->message);
        setState(NoteUnlockState{.isSubmitting = false, .error = failure->message});
        co_return false;
    }
    store_->put(result.success()->data.context, noteId);
    setState(NoteUnlockState{});
    co_return true;
}

void NoteUnlockNotifier::clearError() {
    // An error is never set together with isSubmitting, so resetting the whole state loses
    // nothing.
    if (state().error) {
        setState(NoteUnlockState{});
    }
}

const NotifierProviderFamily<NoteUnlockNotifier, QString> noteUnlockProvider({.name = "noteUnlock",
                                                                              .autoDispose = true});

/*
 * Holds the note form of the call sheet and sends it to the note repository. Setters replace the
 * state with a changed copy, and submit moves it through submitting to either saved or failed. The
 * submitting flag doubles as the lock against a second submit.
 */
#include "features/call/presentation/call_note_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/notes/domain/repositories/note_repository.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

CallNoteFormState CallNoteFormState::copyWith(const Changes& changes) const {
    CallNoteFormState next = *this;
    applyChange(next.title, changes.title);
    applyChange(next.description, changes.description);
    applyChange(next.isSubmitting, changes.isSubmitting);
    applyChange(next.isSaved, changes.isSaved);
    next.error = changes.error;
    return next;
}

CallNoteFormState CallNoteFormNotifier::build(Ref&) {
    return {};
}

// Editing a field also removes the last error, because the copy names none.
void CallNoteFormNotifier::setTitle(const QString& title) {
    setState(state().copyWith({.title = title}));
}

void CallNoteFormNotifier::setDescription(const QString& description) {
    setState(state().copyWith({.description = description}));
}

// A copy without changes differs from the current state in the error alone.
void CallNoteFormNotifier::clearError() {
    setState(state().copyWith({}));
}

QCoro::Task<void> CallNoteFormNotifier::submit() {
    if (!state().canSubmit()) {
        co_return;
    }
    // Set before the request starts: canSubmit is false from here on, so a second press creates no
    // second note.
    setState(state().copyWith({.isSubmitting = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<NoteRepository> repository = ref().read(noteRepositoryProvider);
    // Description comes first and title last; both are sent trimmed, as canSubmit judged them.
    QCoro::Task<Result<Note>> creating =
        repository->createNote(state().description.trimmed(), {}, state().title.trimmed());
    const Result<Note> result = co_await creating;
    // The form may have been released during the request, and then its state must not be touched.
    if (!alive) {
        co_return;
    }
    if (result.isSuccess()) {
        devLogAs<CallNoteFormNotifier>(QStringLiteral("call note created"));
        // Copies the state as it is now, not as it was before the wait, so text typed meanwhile is
        // kept.
        setState(state().copyWith({.isSubmitting = false, .isSaved = true}));
        co_return;
    }
    const QString message = result.failure()->message;
    devLogAs<CallNoteFormNotifier>(QStringLiteral("call note failed: ") + message);
    setState(state().copyWith({.isSubmitting = false, .error = message}));
}

const NotifierProvider<CallNoteFormNotifier> callNoteFormProvider({.name = "callNoteForm",
                                                                   .autoDispose = true});

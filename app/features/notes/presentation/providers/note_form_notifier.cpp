/*
 * Runs the user's actions on notes and publishes their progress as one small state. Each action
 * hands run() a repository call and a success callback; run() raises the matching busy flag,
 * awaits the reply, drops the flag with or without an error text and only then lets the callback
 * touch other providers. The callbacks carry a success over to the list: a create, update, delete
 * or pin reloads it, while a PIN change patches the one row. Drafts go to the draft service under
 * the current company's id and leave the state alone.
 */
#include "features/notes/presentation/providers/note_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/notes/data/services/note_draft_persistence_service.h"
#include "features/notes/domain/repositories/note_repository.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <utility>

NoteFormState NoteFormState::copyWith(const Changes& changes) const {
    NoteFormState next = *this;
    applyChange(next.isLoading, changes.isLoading);
    applyChange(next.isDeleting, changes.isDeleting);
    // Assigned without a check, so starting a new action also wipes the message of the one that
    // failed before.
    next.error = changes.error;
    return next;
}

NoteFormState NoteFormNotifier::build(Ref& ref) {
    repository_ = ref.watch(noteRepositoryProvider);
    drafts_ = ref.watch(noteDraftServiceProvider);
    return NoteFormState{};
}

// Read at each call and not stored, so a draft goes to the company that is current at that moment.
// Without a company the id is an empty string.
QString NoteFormNotifier::companyId() {
    return ref().read(noteCompanyIdProvider);
}

void NoteFormNotifier::setBusy(Busy busy, bool value, std::optional<QString> error) {
    setState(busy == Busy::loading
                 ? state().copyWith({.isLoading = value, .error = std::move(error)})
                 : state().copyWith({.isDeleting = value, .error = std::move(error)}));
}

void NoteFormNotifier::reloadList() {
    // A list nobody shows loads afresh when it opens.
    if (!ref().container().exists(noteListProvider)) {
        return;
    }
    // Started but not awaited, so the action answers its caller without waiting for the list. A
    // QCoro coroutine runs on after its Task object is gone.
    QCoro::Task<void> loading = ref().read(noteListProvider).load();
    Q_UNUSED(loading);
}

// The callback runs only for a success, which is why the lambdas below may use result.success()
// without a check. A failure reaches the caller as false and the state as its message.
template <class T>
QCoro::Task<bool> NoteFormNotifier::run(const char* action, Busy busy,
                                        std::function<QCoro::Task<Result<T>>()> call,
                                        std::function<void(const Result<T>&)> onSuccess) {
    const LifetimeToken alive = guard();
    setBusy(busy, true, std::nullopt);
    QCoro::Task<Result<T>> calling = call();
    const Result<T> result = co_await std::move(calling);
    // After the await the notifier may be gone, and then neither the state nor the callback may be
    // used. The caller still learns how the call ended: a created note answers true although no
    // draft is cleared and no list reloaded.
    if (!alive) {
        co_return result.isSuccess();
    }
    if (const Failure* failure = result.failure()) {
        setBusy(busy, false, failure->message);
        devLogAs<NoteFormNotifier>(QLatin1String(action) + QStringLiteral(" error - ") +
                                   failure->message);
        co_return false;
    }
    // The flag drops before the callback, so whoever reacts to the callback's changes already
    // finds this action finished.
    setBusy(busy, false, std::nullopt);
    onSuccess(result);
    co_return true;
}

QCoro::Task<bool> NoteFormNotifier::createNote(QString context, QStringList tagIds, QString title) {
    // The call's lambda holds its own pointer and not `this`, so the repository outlives the
    // request even if the notifier does not.
    const std::shared_ptr<NoteRepository> repository = repository_;
    QCoro::Task<bool> running = run<Note>(
        "createNote", Busy::loading,
        [repository, context, tagIds, title] {
            return repository->createNote(context, tagIds, title);
        },
        [this](const Result<Note>&) {
            // Reached on success only; after a failure the draft is still there to restore.
            clearDraft();
            reloadList();
        });
    co_return co_await std::move(running);
}

QCoro::Task<bool> NoteFormNotifier::updateNote(QString context, QString noteId, QStringList tagIds,
                                               QString title) {
    const std::shared_ptr<NoteRepository> repository = repository_;
    QCoro::Task<bool> running = run<Note>(
        "updateNote", Busy::loading,
        [repository, context, noteId, tagIds, title] {
            return repository->updateNote(context, noteId, tagIds, title);
        },
        [this, noteId](const Result<Note>& result) {
            const Note& note = result.success()->data;
            // Hands the server's version to the detail entry of this note, so an open view follows
            // the edit.
            ref().read(noteCurrentDetailProvider(noteId)).set(note);
            NoteUnlockedStoreNotifier& unlocked = ref().read(noteUnlockedStoreProvider);
            // Replaces the text of an entry that exists, so that an update does not add a note to
            // the unlocked store.
            if (unlocked.contains(noteId)) {
                unlocked.put(note.context, noteId);
            }
            reloadList();
        });
    co_return co_await std::move(running);
}

QCoro::Task<bool> NoteFormNotifier::deleteNote(QString noteId) {
    const std::shared_ptr<NoteRepository> repository = repository_;
    // The reply carries no note, so there is no row to patch and the list is loaded again.
    QCoro::Task<bool> running = run<void>(
        "deleteNote", Busy::deleting,
        [repository, noteId] { return repository->deleteNote(noteId); },
        [this](const Result<void>&) { reloadList(); });
    co_return co_await std::move(running);
}

QCoro::Task<bool> NoteFormNotifier::pinNote(QString noteId) {
    const std::shared_ptr<NoteRepository> repository = repository_;
    QCoro::Task<bool> running = run<Note>(
        "pinNote", Busy::loading, [repository, noteId] { return repository->pinNote(noteId); },
        [this](const Result<Note>&) { reloadList(); });
    co_return co_await std::move(running);
}

QCoro::Task<bool> NoteFormNotifier::setPassword(QString noteId, QString newPin,
                                                std::optional<QString> currentPin) {
    const std::shared_ptr<NoteRepository> repository = repository_;
    QCoro::Task<bool> running = run<Note>(
        "setPassword", Busy::loading,
        [repository, currentPin, noteId, newPin] {
            return repository->setNotePassword(currentPin, noteId, newPin);
        },
        [this, noteId](const Result<Note>& result) {
            // The lock flag is taken from the server's reply, not assumed from the action's name.
            const Note& note = result.success()->data;
            if (ref().container().exists(noteListProvider)) {
                ref().read(noteListProvider).applyLockChange(note.context, noteId, note.isLocked);
            }
        });
    co_return co_await std::move(running);
}

QCoro::Task<bool> NoteFormNotifier::removePassword(QString currentPin, QString noteId) {
    const std::shared_ptr<NoteRepository> repository = repository_;
    QCoro::Task<bool> running = run<Note>(
        "removePassword", Busy::loading,
        [repository, currentPin, noteId] {
            return repository->removeNotePassword(currentPin, noteId);
        },
        [this, noteId](const Result<Note>& result) {
            const Note& note = result.success()->data;
            // Done whether or not a list exists, unlike the row's patch below.
            ref().read(noteUnlockedStoreProvider).remove(noteId);
            if (ref().container().exists(noteListProvider)) {
                ref().read(noteListProvider).applyLockChange(note.context, noteId, note.isLocked);
            }
        });
    co_return co_await std::move(running);
}

void NoteFormNotifier::persistDraft(const NoteDraft& draft) {
    // Loading and clearing use the same companyId() key, so a draft has to be asked for under the
    // company it was saved for.
    drafts_->save(companyId(), draft);
}

std::optional<NoteDraft> NoteFormNotifier::loadDraft() {
    std::optional<NoteDraft> draft = drafts_->load(companyId());
    if (draft) {
        devLogAs<NoteFormNotifier>(QStringLiteral("draft restored"));
    }
    return draft;
}

void NoteFormNotifier::clearDraft() {
    drafts_->clear(companyId());
    devLogAs<NoteFormNotifier>(QStringLiteral("draft cleared"));
}

const NotifierProvider<NoteFormNotifier> noteFormProvider({.name = "noteForm"});

// One entry for each note id, so an update of one note does not reach the detail view of another.
const NotifierProviderFamily<ValueNotifier<std::optional<Note>>, QString>
    noteCurrentDetailProvider({.name = "noteCurrentDetail", .autoDispose = true});

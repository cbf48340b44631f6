/*
 * Holds the chooser's tag selection as an immutable-style state: each change copies the state,
 * edits the copy and publishes it through setState. A tag enters the selection directly through
 * add, or in two steps through setPending and confirmPending. Both ways compare ids first, so
 * adding never creates a duplicate.
 */
#include "features/notes/presentation/providers/note_tag_picker_notifier.h"

#include "features/notes/presentation/providers/note_editing_tags_notifier.h"

NoteTagPickerState NoteTagPickerState::copyWith(const Changes& changes) const {
    NoteTagPickerState next = *this;
    if (changes.selected) {
        next.selected = *changes.selected;
    }
    if (changes.pending) {
        next.pending = changes.pending;
    }
    // Needed because an empty `pending` in the changes means "leave it alone" and so cannot
    // express clearing.
    if (changes.clearPending) {
        next.pending.reset();
    }
    return next;
}

NoteTagPickerState NoteTagPickerNotifier::build(Ref&) {
    return NoteTagPickerState{};
}

void NoteTagPickerNotifier::seed(const QList<Tag>& tags) {
    if (state().isSeeded) {
        return;
    }
    NoteTagPickerState next = state().copyWith({.selected = tags});
    // Set directly, as Changes has no field for it. Seeding with an empty list counts too, so a
    // later seed cannot overwrite what the user picked since.
    next.isSeeded = true;
    setState(std::move(next));
}

void NoteTagPickerNotifier::add(const Tag& tag) {
    if (note_tags::containsId(state().selected, tag)) {
        return;
    }
    QList<Tag> selected = state().selected;
    selected.append(tag);
    setState(state().copyWith({.selected = std::move(selected)}));
}

void NoteTagPickerNotifier::remove(const Tag& tag) {
    setState(state().copyWith({.selected = note_tags::withoutId(state().selected, tag)}));
}

void NoteTagPickerNotifier::setPending(const Tag& tag) {
    setState(state().copyWith({.pending = tag}));
}

void NoteTagPickerNotifier::confirmPending() {
    const std::optional<Tag> pending = state().pending;
    if (!pending) {
        return;
    }
    // With tags 1 and 2 selected and 2 pending, only the pending slot is emptied; with 3 pending,
    // the selection becomes 1, 2, 3.
    if (note_tags::containsId(state().selected, *pending)) {
        setState(state().copyWith({.clearPending = true}));
        return;
    }
    QList<Tag> selected = state().selected;
    selected.append(*pending);
    setState(state().copyWith({.selected = std::move(selected), .clearPending = true}));
}

const NotifierProvider<NoteTagPickerNotifier> noteTagPickerProvider({.name = "noteTagPicker",
                                                                     .autoDispose = true});

/*
 * Holds the tags being edited as a state replaced whole through setState on each change. The free
 * helpers do the id matching and never alter the list they are given. Seeding fills the state
 * once, and later edits carry the seeded flag along, so a repeated seed can't overwrite them.
 */
#include "features/notes/presentation/providers/note_editing_tags_notifier.h"

#include <QStringList>

namespace note_tags {

// The result can be shorter than the input, so indexes need not match: ids "7", absent, "3" give
// "7", "3".
QStringList tagIds(const QList<Tag>& tags) {
    QStringList ids;
    for (const Tag& tag : tags) {
        const QString id = tag.id.value_or(QString());
        if (!id.isEmpty()) {
            ids.append(id);
        }
    }
    return ids;
}

// Compares the optionals themselves, so two tags without an id count as the same.
bool containsId(const QList<Tag>& tags, const Tag& tag) {
    for (const Tag& held : tags) {
        if (held.id == tag.id) {
            return true;
        }
    }
    return false;
}

QList<Tag> withoutId(const QList<Tag>& tags, const Tag& tag) {
    QList<Tag> kept;
    for (const Tag& held : tags) {
        if (held.id != tag.id) {
            kept.append(held);
        }
    }
    return kept;
}

} // namespace note_tags

NoteEditingTagsState NoteEditingTagsNotifier::build(Ref&) {
    return NoteEditingTagsState{};
}

void NoteEditingTagsNotifier::seed(const QList<Tag>& tags) {
    if (state().isSeeded) {
        return;
    }
    setState(NoteEditingTagsState{.tags = tags, .isSeeded = true});
}

void NoteEditingTagsNotifier::add(const Tag& tag) {
    if (note_tags::containsId(state().tags, tag)) {
        return;
    }
    // Copying the whole state keeps isSeeded as it was.
    NoteEditingTagsState next = state();
    next.tags.append(tag);
    setState(std::move(next));
}

void NoteEditingTagsNotifier::remove(const Tag& tag) {
    setState(NoteEditingTagsState{.tags = note_tags::withoutId(state().tags, tag),
                                  .isSeeded = state().isSeeded});
}

void NoteEditingTagsNotifier::replace(const QList<Tag>& tags) {
    setState(NoteEditingTagsState{.tags = tags, .isSeeded = state().isSeeded});
}

const NotifierProvider<NoteEditingTagsNotifier> noteEditingTagsProvider({.name = "noteEditingTags",
                                                                         .autoDispose = true});

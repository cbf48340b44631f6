#pragma once

#include "features/tag/domain/entities/tag.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QList>

struct NoteEditingTagsState {
    QList<Tag> tags;
    // The editor has handed over the tags it opened with.
    bool isSeeded = false;
};

// The tags of the open note editor. Tags are told apart by id alone.
class NoteEditingTagsNotifier : public Notifier<NoteEditingTagsState> {
public:
    // Only the first call counts.
    void seed(const QList<Tag>& tags);
    // Appended unless a tag with its id is there already.
    void add(const Tag& tag);
    void remove(const Tag& tag);
    // What the mobile tag chooser was saved with; the seeded flag stays.
    void replace(const QList<Tag>& tags);

protected:
    NoteEditingTagsState build(Ref& ref) override;
};

// Lives while an editor watches it; the next editor starts afresh.
extern const NotifierProvider<NoteEditingTagsNotifier> noteEditingTagsProvider;

namespace note_tags {
// For each tag in order its id ("" when absent); empty ids are dropped.
QStringList tagIds(const QList<Tag>& tags);
bool containsId(const QList<Tag>& tags, const Tag& tag);
QList<Tag> withoutId(const QList<Tag>& tags, const Tag& tag);
} // namespace note_tags

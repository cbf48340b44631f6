#pragma once

#include "features/tag/domain/entities/tag.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QList>

#include <optional>

struct NoteTagPickerState {
    QList<Tag> selected;
    // Picked in the field, not yet added.
    std::optional<Tag> pending;
    bool isSeeded = false;

    struct Changes {
        std::optional<QList<Tag>> selected;
        std::optional<Tag> pending;
        // Empties `pending` whatever else is given.
        bool clearPending = false;
    };
    // A given field replaces the old one; `isSeeded` stays.
    NoteTagPickerState copyWith(const Changes& changes) const;
};

// The working selection of the mobile tag chooser, by tag id.
class NoteTagPickerNotifier : public Notifier<NoteTagPickerState> {
public:
    // Only the first call counts.
    void seed(const QList<Tag>& tags);
    void add(const Tag& tag);
    void remove(const Tag& tag);
    void setPending(const Tag& tag);
    // Adds the pending tag unless it is selected already; either way nothing stays pending.
    void confirmPending();

protected:
    NoteTagPickerState build(Ref& ref) override;
};

// Lives while a chooser is open.
extern const NotifierProvider<NoteTagPickerNotifier> noteTagPickerProvider;

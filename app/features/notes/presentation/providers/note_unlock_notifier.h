#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QString>

#include <memory>
#include <optional>

class NoteRepository;
class NoteUnlockedStoreNotifier;

struct NoteUnlockState {
    bool isSubmitting = false;
    std::optional<QString> error;

    bool operator==(const NoteUnlockState&) const = default;
};

// The PIN entry of one locked note, over the repository and the unlocked store. Its submit
// comes with the PIN screens; until then it only holds its starting state.
class NoteUnlockNotifier : public Notifier<NoteUnlockState> {
public:
    explicit NoteUnlockNotifier(QString noteId) : noteId_(std::move(noteId)) {}

    const QString& noteId() const { return noteId_; }

protected:
    NoteUnlockState build(Ref& ref) override;

private:
    QString noteId_;
    std::shared_ptr<NoteRepository> repository_;
    NoteUnlockedStoreNotifier* store_ = nullptr;
};

// Keyed by note id; disposed when unwatched.
extern const NotifierProviderFamily<NoteUnlockNotifier, QString> noteUnlockProvider;

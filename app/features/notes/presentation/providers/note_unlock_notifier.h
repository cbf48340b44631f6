#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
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

// The PIN entry of one locked note, over the repository and the unlocked store. The PIN
// itself is never kept or logged.
class NoteUnlockNotifier : public Notifier<NoteUnlockState> {
public:
    static constexpr char logName[] = "NoteUnlockNotifier";

    explicit NoteUnlockNotifier(QString noteId) : noteId_(std::move(noteId)) {}

    // True when the server gave the body, which then goes to the unlocked store; a reply
    // that comes after the notifier was released is dropped.
    QCoro::Task<bool> submit(QString pin);
    void clearError();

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

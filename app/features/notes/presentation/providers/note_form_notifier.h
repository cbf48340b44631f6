#pragma once

#include "core/types/result.h"
#include "features/notes/domain/entities/note.h"
#include "features/notes/domain/entities/note_draft.h"
#include "features/tag/domain/entities/tag.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class NoteDraftPersistenceService;
class NoteRepository;

struct NoteFormState {
    // A create, update, pin or PIN change runs.
    bool isLoading = false;
    bool isDeleting = false;
    // The last failed action's message.
    std::optional<QString> error;

    // The flags keep when not given; the error is always replaced.
    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isDeleting;
        std::optional<QString> error;
    };
    NoteFormState copyWith(const Changes& changes) const;

    bool operator==(const NoteFormState&) const = default;
};

// What the user does to notes, for the session. Each action answers whether it worked and
// never throws; overlapping actions share the state, each clearing only its own flag.
class NoteFormNotifier : public Notifier<NoteFormState> {
public:
    static constexpr char logName[] = "NoteFormNotifier";

    QCoro::Task<bool> createNote(QString context, QStringList tagIds, QString title);
    QCoro::Task<bool> updateNote(QString context, QString noteId, QStringList tagIds,
                                 QString title);
    QCoro::Task<bool> deleteNote(QString noteId);
    // The server toggles the pin.
    QCoro::Task<bool> pinNote(QString noteId);
    // `currentPin` when an existing PIN is changed.
    QCoro::Task<bool> setPassword(QString noteId, QString newPin,
                                  std::optional<QString> currentPin = std::nullopt);
    QCoro::Task<bool> removePassword(QString currentPin, QString noteId);

    // The current company's draft of a new note.
    void persistDraft(const NoteDraft& draft);
    std::optional<NoteDraft> loadDraft();
    void clearDraft();

protected:
    NoteFormState build(Ref& ref) override;

private:
    enum class Busy { loading, deleting };
    template <class T>
    QCoro::Task<bool> run(const char* action, Busy busy,
                          std::function<QCoro::Task<Result<T>>()> call,
                          std::function<void(const Result<T>&)> onSuccess);
    void setBusy(Busy busy, bool value, std::optional<QString> error);
    QString companyId();
    void reloadList();

    std::shared_ptr<NoteRepository> repository_;
    std::shared_ptr<NoteDraftPersistenceService> drafts_;
};

// Kept for the session's container.
extern const NotifierProvider<NoteFormNotifier> noteFormProvider;
// The latest version of a note a detail view shows; disposed when unwatched.
extern const NotifierProviderFamily<ValueNotifier<std::optional<Note>>, QString>
    noteCurrentDetailProvider;

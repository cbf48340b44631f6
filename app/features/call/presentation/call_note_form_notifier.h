#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The note tab of the call note sheet.
struct CallNoteFormState {
    QString title;
    QString description;
    bool isSubmitting = false;
    bool isSaved = false;
    // A message or server error key, shown once.
    std::optional<QString> error;

    bool canSubmit() const {
        return !title.trimmed().isEmpty() && !description.trimmed().isEmpty() && !isSubmitting;
    }

    // Fields not given are kept, except `error`, which becomes none unless given.
    struct Changes {
        std::optional<QString> title;
        std::optional<QString> description;
        std::optional<bool> isSubmitting;
        std::optional<bool> isSaved;
        std::optional<QString> error;
    };
    CallNoteFormState copyWith(const Changes& changes) const;

    bool operator==(const CallNoteFormState&) const = default;
};

// Writes a note from the call. A note still being created when the sheet closes is created
// all the same; its outcome is dropped.
class CallNoteFormNotifier : public Notifier<CallNoteFormState> {
public:
    static constexpr char logName[] = "CallNoteFormNotifier";

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    void clearError();
    QCoro::Task<void> submit();

protected:
    CallNoteFormState build(Ref& ref) override;
};

// Auto-disposed: every opening of the sheet starts empty.
extern const NotifierProvider<CallNoteFormNotifier> callNoteFormProvider;

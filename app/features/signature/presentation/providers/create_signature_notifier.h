#pragma once

#include "features/signature/domain/entities/signature.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

struct CreateSignatureState {
    QString name;
    // The editor document's delta as JSON text.
    QString content;
    // The document shows something; an image alone counts.
    bool hasContent = false;
    // The template being edited; none for a new one. Only loading a template sets it.
    std::optional<QString> editingId;
    QString baselineName;
    QString baselineContent;
    bool isSubmitting = false;
    // An image upload of any template editor is running.
    bool isUploadingImage = false;
    // The last save succeeded and the host has not reacted yet.
    bool successClose = false;
    std::optional<QString> error;

    bool canSubmit() const { return !name.trimmed().isEmpty() && hasContent; }
    // A new template always counts as changed.
    bool hasChanges() const {
        return !editingId || name.trimmed() != baselineName.trimmed() || content != baselineContent;
    }
    bool canCommit() const {
        return canSubmit() && hasChanges() && !isSubmitting && !isUploadingImage;
    }

    bool operator==(const CreateSignatureState&) const = default;
};

// The state of one template editor (the create sheet or the configuration panel).
class CreateSignatureNotifier : public Notifier<CreateSignatureState> {
public:
    static constexpr char logName[] = "CreateSignatureNotifier";

    void setName(const QString& name);
    void syncDocument(const QString& content, bool hasContent);
    void hydrateFromExisting(const Signature& signature);
    void lockBaseline();
    void acknowledgeSaved();
    // Saves when it can commit; on success waits for the list's refresh before
    // `successClose`, so `isSubmitting` stays true while the list reloads.
    QCoro::Task<void> submit();

protected:
    CreateSignatureState build(Ref& ref) override;
};

#pragma once

#include "features/notes/domain/entities/note.h"
#include "features/notes/domain/entities/note_draft.h"
#include "shared/composer_close/composer_close_mixin.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

class CommonButton;
class CommonOutlinedButton;
class ProviderContainer;
class RichTextController;
class QWidget;

// The editing logic both note editors share (the desktop sheet and the mobile page): how the
// editor is filled, what counts as a change, the 400 ms draft of a new note, save, delete,
// discard and the close guard's hooks. The host owns the title field and tells the mixin of
// every title and body change through fieldChanged().
class NoteComposerCloseMixin : public ComposerCloseMixin {
public:
    static constexpr int kDraftWriteDelayMs = 400;

    NoteComposerCloseMixin(QWidget* host, ProviderContainer& container, std::optional<Note> note);
    ~NoteComposerCloseMixin() override;

    bool isEditMode() const { return note_.has_value(); }
    const std::optional<Note>& note() const { return note_; }
    // The body; owned by the host widget.
    RichTextController* document() const { return document_; }
    // The text the title field opens with.
    const QString& openingTitle() const { return openingTitle_; }

    bool canSave() const override;
    bool hasChanges() const override;
    bool isMutating() const override;
    ClosePromptTexts closePrompt() const override;
    // The tags once the editor seeded them, before that the note's.
    QList<Tag> currentTags() const;
    NoteDraft draftSnapshot() const;
    // The body as the delta JSON text that is saved and compared.
    QString bodyJson() const;

    // Create mode only: the draft now (cleared when blank), cancelling a pending write.
    void writeDraftNow();
    bool hasPendingDraftWrite() const { return draftTimer_ != 0; }
    QCoro::Task<void> handleDiscard();
    QCoro::Task<void> onSave() override;
    QCoro::Task<void> onDelete();

protected:
    virtual QString titleText() const = 0;
    // A save or delete succeeded: close with the host's result.
    virtual void closeAfterSuccess(bool deleted) = 0;
    // The tags or the action state changed.
    virtual void refreshHost() = 0;

    // The host's title or body changed.
    void fieldChanged();
    // The host's Delete (edit mode only, else null), Cancel and Save follow the form: loading
    // marks, and no presses while a save or delete runs or while Save has nothing to save.
    void refreshActionButtons(CommonOutlinedButton* remove, CommonOutlinedButton* cancel,
                              CommonButton* save);
    // Opening step 7, after the first frame: the editing tags are seeded.
    void seedTagsLater();
    // Cancels the pending draft write; the disposal writes nothing.
    void disposeDraftPersistence();
    void persistDraftBeforeClose() override { writeDraftNow(); }

    ProviderContainer& container_;

private:
    void scheduleDraftWrite();
    void cancelDraftTimer();
    void showFailureToast();

    std::optional<Note> note_;
    std::optional<NoteDraft> draft_;
    RichTextController* document_ = nullptr;
    QString openingTitle_;
    QString baselineTitle_;
    QString baselineBody_;
    QSet<QString> baselineTagIds_;
    std::uint64_t draftTimer_ = 0;
};

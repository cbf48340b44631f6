#pragma once

#include "shared/composer_close/composer_close_mixin.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class CommonButton;
class ProviderContainer;
class QLabel;
class QuillEditorWithToolbar;
class RichTextController;
class EditTranscriptionNotifier;

// "Edit Transcription": the transcript under review in the rich-text editor; Confirm
// hands the plain text back trimmed, without any server call.
class EditTranscriptionSideSheet : public QWidget, public ComposerCloseMixin {
    Q_OBJECT
public:
    EditTranscriptionSideSheet(ProviderContainer& container, QString initialText,
                               QWidget* parent = nullptr);
    ~EditTranscriptionSideSheet() override;

    QLabel* titleLabel() const { return title_; }
    QuillEditorWithToolbar* editor() const { return editor_; }
    RichTextController* controller() const { return controller_; }
    CommonButton* confirmButton() const { return confirm_; }
    // The editor's current plain text (the notifier's state).
    QString currentText() const;

    // Closes the sheet with the trimmed text.
    void confirm();

protected:
    bool canSave() const override;
    bool hasChanges() const override;
    ClosePromptTexts closePrompt() const override;
    QCoro::Task<void> onSave() override;
    void closeWithoutSaving() override;
    void changeEvent(QEvent* event) override;

private:
    EditTranscriptionNotifier& notifier() const;
    void refreshConfirm();
    void retranslate();

    ProviderContainer& container_;
    QString initial_;
    RichTextController* controller_;
    QLabel* title_ = nullptr;
    QuillEditorWithToolbar* editor_ = nullptr;
    CommonButton* confirm_ = nullptr;
};

// The confirmed text, or nothing when the sheet was left without confirming.
QCoro::Task<std::optional<QString>>
showEditTranscriptionSheet(QWidget* context, ProviderContainer& container, QString transcript);

#pragma once

#include "features/notes/domain/entities/note.h"
#include "features/notes/presentation/widgets/note_composer_close_mixin.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonOutlinedButton;
class CommonTextField;
class InkIconButton;
class ProviderContainer;
class QLabel;
class QuillEditorWithToolbar;
class TagTypeAhead;
class TextController;

// How the mobile note page closed after a success.
enum class NoteFormResult { saved, deleted };

// The note editor: a new note (create mode) or `note` (edit mode) with its title, rich-text
// body and tags. A new note's draft is kept for the company; closing asks before work is
// lost; the sheet cannot be popped past its close flow.
class CreateNoteSideSheet : public QWidget, public NoteComposerCloseMixin {
    Q_OBJECT
public:
    static constexpr int kWidth = 750;
    static constexpr double kCornerRadius = 5;
    static constexpr int kReminderSlideMs = 250;
    static constexpr QRgb kReminderBarrier = 0x8A000000;

    CreateNoteSideSheet(ProviderContainer& container, std::optional<Note> note,
                        QWidget* parent = nullptr);
    ~CreateNoteSideSheet() override;

    // The widget's own show() stays reachable beside the opener.
    using QWidget::show;
    // From the right edge; completes when it closes (true after a save or delete).
    static QCoro::Task<QVariant> show(QWidget* context, ProviderContainer& container,
                                      std::optional<Note> note = std::nullopt);
    // The full-screen page of smaller windows.
    static QCoro::Task<std::optional<NoteFormResult>>
    showMobile(QWidget* context, ProviderContainer& container,
               std::optional<Note> note = std::nullopt);

    QLabel* headerLabel() const { return header_; }
    InkIconButton* closeButton() const { return close_; }
    CommonTextField* titleField() const { return title_; }
    TagTypeAhead* tagField() const { return tagField_; }
    QWidget* tagChips() const { return chips_; }
    QuillEditorWithToolbar* editor() const { return editor_; }
    QWidget* buttonRow() const { return buttons_; }
    // Edit mode only.
    CommonOutlinedButton* deleteButton() const { return delete_; }
    // Create mode only.
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    CommonButton* saveButton() const { return save_; }

    QCoro::Task<void> openReminderPanel();

protected:
    QString titleText() const override;
    void closeAfterSuccess(bool deleted) override;
    void refreshHost() override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* header_ = nullptr;
    InkIconButton* close_ = nullptr;
    CommonTextField* title_ = nullptr;
    TextController* tagSearch_ = nullptr;
    TagTypeAhead* tagField_ = nullptr;
    QWidget* chips_ = nullptr;
    QuillEditorWithToolbar* editor_ = nullptr;
    QWidget* buttons_ = nullptr;
    CommonOutlinedButton* delete_ = nullptr;
    CommonOutlinedButton* cancel_ = nullptr;
    CommonButton* save_ = nullptr;
    QList<Tag> shownTags_;
    bool chipsBuilt_ = false;
};

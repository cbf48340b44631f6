#pragma once

#include "features/notes/domain/entities/note.h"
#include "features/notes/presentation/widgets/note_composer_close_mixin.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonAppBar;
class CommonButton;
class CommonOutlinedButton;
class CommonTextField;
class QuillEditorWithToolbar;

// The note editor of smaller windows: the editing rules of the side sheet, a page of its own
// with a wrapping formatting toolbar, and tags chosen (or created) in the tag chooser. Closes
// with NoteFormResult::saved or ::deleted after a success, with nothing otherwise.
class MobileNoteFormPage : public QWidget, public NoteComposerCloseMixin {
    Q_OBJECT
public:
    static constexpr double kReminderHeightFactor = 0.85;

    MobileNoteFormPage(ProviderContainer& container, std::optional<Note> note,
                       QWidget* parent = nullptr);
    ~MobileNoteFormPage() override;

    CommonAppBar* appBar() const { return appBar_; }
    CommonTextField* titleField() const { return title_; }
    QuillEditorWithToolbar* editor() const { return editor_; }
    // The "Choose Tag" pill while no tag is chosen.
    QWidget* chooseTagPill() const { return pill_; }
    QWidget* tagChips() const { return chips_; }
    QWidget* addTagButton() const { return plus_; }
    QWidget* doneButton() const { return done_; }
    QWidget* buttonRow() const { return buttons_; }
    CommonOutlinedButton* deleteButton() const { return delete_; }
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    CommonButton* saveButton() const { return save_; }

    // Opens the chooser with the current tags; a saved choice replaces them.
    QCoro::Task<void> openChooseTagSheet();
    QCoro::Task<void> openReminderPanel();

protected:
    QString titleText() const override;
    void closeAfterSuccess(bool deleted) override;
    void refreshHost() override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    CommonAppBar* appBar_ = nullptr;
    CommonTextField* title_ = nullptr;
    QuillEditorWithToolbar* editor_ = nullptr;
    QWidget* pill_ = nullptr;
    QWidget* tagsRow_ = nullptr;
    QWidget* chips_ = nullptr;
    QWidget* plus_ = nullptr;
    QWidget* done_ = nullptr;
    QWidget* buttons_ = nullptr;
    CommonOutlinedButton* delete_ = nullptr;
    CommonOutlinedButton* cancel_ = nullptr;
    CommonButton* save_ = nullptr;
    QList<Tag> shownTags_;
    bool chipsBuilt_ = false;
};

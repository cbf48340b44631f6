#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_enums.h"
#include "shared/composer_close/composer_close_mixin.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class AiGradientButton;
class CommonButton;
class CommonOutlinedButton;
class ElidedLabel;
class InkIconButton;
class MeetingKeyNoteDraftPersistenceService;
class MeetingNoteEditorNotifier;
class ProviderContainer;
class QStackedLayout;
class QuillEditorWithToolbar;
class RichTextController;
struct MeetingNoteEditorState;
struct MessageRefactorState;

// The signed-in user's own key note of a meeting minute in the rich-text editor: seeded from
// the server's note, then from a local draft that differs from it; the editor's delta text is
// kept as a local draft 400 ms after the last edit. "Save Draft" stores it as a draft on the
// server, "AI Generate" has the AI rewrite it, and after a rewrite "Record" submits it.
class MeetingKeyNoteSideSheet : public QWidget, public ComposerCloseMixin {
    Q_OBJECT
public:
    static constexpr int draftWriteDelayMs = 400;

    MeetingKeyNoteSideSheet(ProviderContainer& container, QString minuteId, QString title,
                            QWidget* parent = nullptr);
    ~MeetingKeyNoteSideSheet() override;

    const QString& minuteId() const { return minuteId_; }
    ElidedLabel* titleLabel() const { return title_; }
    InkIconButton* closeButton() const { return close_; }
    QuillEditorWithToolbar* editor() const { return editor_; }
    RichTextController* controller() const { return controller_; }
    CommonOutlinedButton* saveDraftButton() const { return saveDraft_; }
    // "AI Generate" until a rewrite filled the editor, then "Record".
    AiGradientButton* generateButton() const { return generate_; }
    CommonButton* recordButton() const { return record_; }
    // The centred spinner shows instead of the editor while the note loads.
    bool isShowingSpinner() const;

    bool hasText() const { return hasText_; }
    bool hasUnsavedChanges() const { return hasChanges_; }
    bool isAiGenerated() const { return aiGenerated_; }
    // The editor's document as delta text.
    QString editorDeltaJson() const;

    QCoro::Task<void> saveDraftNow();
    QCoro::Task<void> recordNow();
    QCoro::Task<void> generateNow();

protected:
    bool isMutating() const override;
    bool canSave() const override;
    bool hasChanges() const override;
    bool canCommit() const override;
    ClosePromptTexts closePrompt() const override;
    std::optional<ClosePromptTexts> blockedClosePrompt() const override;
    QCoro::Task<void> onSave() override;
    void persistDraftBeforeClose() override;
    void onCloseDeclined() override;
    void changeEvent(QEvent* event) override;

private:
    MeetingNoteEditorNotifier& editorNotifier() const;
    const MeetingNoteEditorState& editorState() const;
    const MessageRefactorState& refactorState() const;
    void react(const MeetingNoteEditorState& state);
    void reactToRefactor(const MessageRefactorState& state);
    void seedFromContent(const std::optional<QString>& content);
    void restoreLocalDraft();
    void onControllerChanged();
    void scheduleDraftWrite();
    void writeDraftNow();
    void cancelDraftTimer();
    void refreshFooter();
    void retranslate();

    ProviderContainer& container_;
    QString minuteId_;
    QString titleText_;
    std::shared_ptr<MeetingKeyNoteDraftPersistenceService> draftStore_;
    RichTextController* controller_;
    ElidedLabel* title_ = nullptr;
    InkIconButton* close_ = nullptr;
    QStackedLayout* bodyStack_ = nullptr;
    QWidget* spinnerPage_ = nullptr;
    QuillEditorWithToolbar* editor_ = nullptr;
    CommonOutlinedButton* saveDraft_ = nullptr;
    AiGradientButton* generate_ = nullptr;
    CommonButton* record_ = nullptr;
    // The pending draft write on the container's TimeSource; 0 when none.
    quint64 draftTimer_ = 0;
    bool discarded_ = false;
    bool seeded_ = false;
    std::optional<QString> baseline_;
    std::optional<QString> pendingSave_;
    bool hasText_ = false;
    bool hasChanges_ = false;
    bool aiGenerated_ = false;
    std::optional<MeetingNoteStatus> lastSavedStatus_;
    std::optional<QString> shownError_;
    std::optional<QString> shownRefactorError_;
};

// Opens the sheet at the right edge (55 % of the window on desktop sizes, the whole width
// otherwise), in place of the sheet shown when `replaceCurrent`; completes when it closes.
QCoro::Task<void> showMeetingKeyNoteSheet(QWidget* context, ProviderContainer& container,
                                          QString minuteId, QString title,
                                          bool replaceCurrent = false);

/*
 * Declares a base class for editing one long text in a side sheet, and its transcript and summary
 * variants. The base owns the widgets, the change tracking and the reactions to saving; a variant
 * supplies the notifier, the save call, the texts and the set of flag providers. The close mixin
 * asks the base about running saves and changes through the overridden hooks. Construction has two
 * steps: the base constructor stores the values, then the variant's constructor calls setUp().
 */
#pragma once

#include "features/meeting_minute/presentation/providers/meeting_minute_text_edit_notifier.h"
#include "shared/composer_close/composer_close_mixin.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class AppLocalizations;
class CommonButton;
class ElidedLabel;
class InkIconButton;
class ProviderContainer;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class TemplateDocumentView;
template <class T> class ValueNotifier;
template <class N> class NotifierProvider;

// The design "Edit Transcript" and "Edit Summary" share: a title with a close icon, a
// plain multi-line field (Myanmar-safe), Save, the close guard and the saved and error
// reactions. The summary sheet adds the Edit/Preview toggle.
class MeetingMinuteTextEditSideSheet : public QWidget, public ComposerCloseMixin {
    Q_OBJECT
public:
    ~MeetingMinuteTextEditSideSheet() override;

    ElidedLabel* titleLabel() const { return title_; }
    InkIconButton* closeButton() const { return close_; }
    QPlainTextEdit* field() const { return field_; }
    CommonButton* saveButton() const { return save_; }
    // Summary sheet only; null otherwise.
    QPushButton* modeButton(bool preview) const { return preview ? previewMode_ : editMode_; }
    // Stays false on the transcript sheet, which has no preview flag.
    bool isPreview() const;
    TemplateDocumentView* previewDocument() const { return previewDocument_; }
    QLabel* previewHint() const { return previewHint_; }

    // Reads a flag that is worked out only on edits, so it is false on a freshly opened sheet even
    // when the field already holds text.
    bool hasText() const;
    bool hasUnsavedChanges() const;

protected:
    // Pointers to providers that must outlive the sheet; both variants pass providers with static
    // lifetime. hasText and hasChanges must not be null, because the text listener writes through
    // them without a check. A null preview means the sheet has no toggle, no preview page and no
    // preview hint.
    struct Flags {
        const NotifierProvider<ValueNotifier<bool>>* hasText;
        const NotifierProvider<ValueNotifier<bool>>* hasChanges;
        // Summary only.
        const NotifierProvider<ValueNotifier<bool>>* preview;
    };
    MeetingMinuteTextEditSideSheet(ProviderContainer& container, QString minuteId, QString text,
                                   Flags flags, QWidget* parent);

    // Builds the widgets and registers the reactions; the subclass calls it last in its
    // constructor.
    void setUp();

    // Must return the notifier that listenToNotifier() watches and saveText() uses. It is called
    // during setUp(), so it may rely only on members that are set by then.
    virtual MeetingMinuteTextEditNotifier& editNotifier() const = 0;
    // Called once, from setUp(). An override has to pass each new state to react(), or a finished
    // save would neither show its toast nor close the sheet.
    virtual void listenToNotifier() = 0;
    // Receives the field's text already trimmed. The result reaches the sheet through the
    // notifier's state, not through the task.
    virtual QCoro::Task<void> saveText(QString trimmed) = 0;
    virtual QString titleText(const AppLocalizations& texts) const = 0;
    // Used twice: as the field's placeholder and, on the summary sheet, as the text of an empty
    // preview.
    virtual QString hintText(const AppLocalizations& texts) const = 0;
    virtual QString savedText(const AppLocalizations& texts) const = 0;

    // The notifier's state changed.
    void react(const MeetingMinuteTextEditState& state);

    bool isMutating() const override;
    bool canSave() const override;
    bool hasChanges() const override;
    ClosePromptTexts closePrompt() const override;
    QCoro::Task<void> onSave() override;
    void closeWithoutSaving() override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Held by reference, so the container must outlive the sheet.
    ProviderContainer& container_;
    const QString minuteId_;

private:
    void onControllerChanged();
    void onModeChanged(bool preview);
    void refreshSave();
    void refreshPreview();
    void retranslate();
    bool flag(const NotifierProvider<ValueNotifier<bool>>* provider) const;

    // The text the sheet was opened with, kept untrimmed. It is not updated after a save, since a
    // successful save closes the sheet.
    QString baseline_;
    Flags flags_;
    ElidedLabel* title_ = nullptr;
    InkIconButton* close_ = nullptr;
    QPushButton* editMode_ = nullptr;
    QPushButton* previewMode_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QPlainTextEdit* field_ = nullptr;
    QScrollArea* preview_ = nullptr;
    TemplateDocumentView* previewDocument_ = nullptr;
    QLabel* previewHint_ = nullptr;
    CommonButton* save_ = nullptr;
    // Kept so that showEvent() can shift the stretch between the spacer and the Save button.
    class QHBoxLayout* footer_ = nullptr;
    // The saved value seen last. It limits the success toast and the close to the step from not
    // saved to saved.
    bool wasSaved_ = false;
    // The error seen last, so that one error gives one toast however many states carry it. Empty
    // means there was no error.
    std::optional<QString> shownError_;
};

// "Edit Transcript": a saved minute's transcript; Save sends it with the recording time.
class EditTranscriptSideSheet final : public MeetingMinuteTextEditSideSheet {
    Q_OBJECT
public:
    // recordingSeconds is stored as given and passed on with each save; the sheet neither shows
    // nor changes it.
    EditTranscriptSideSheet(ProviderContainer& container, QString transcript, QString minuteId,
                            qint64 recordingSeconds, QWidget* parent = nullptr);

protected:
    MeetingMinuteTextEditNotifier& editNotifier() const override;
    void listenToNotifier() override;
    QCoro::Task<void> saveText(QString trimmed) override;
    QString titleText(const AppLocalizations& texts) const override;
    QString hintText(const AppLocalizations& texts) const override;
    QString savedText(const AppLocalizations& texts) const override;

private:
    qint64 recordingSeconds_;
};

// "Edit Summary": a minute's AI summary, edited or previewed as a template document.
class EditSummarySideSheet final : public MeetingMinuteTextEditSideSheet {
    Q_OBJECT
public:
    EditSummarySideSheet(ProviderContainer& container, QString summary, QString minuteId,
                         QWidget* parent = nullptr);

protected:
    MeetingMinuteTextEditNotifier& editNotifier() const override;
    void listenToNotifier() override;
    QCoro::Task<void> saveText(QString trimmed) override;
    QString titleText(const AppLocalizations& texts) const override;
    QString hintText(const AppLocalizations& texts) const override;
    QString savedText(const AppLocalizations& texts) const override;
};

// Both complete when the sheet closes.
QCoro::Task<void> showEditTranscriptSheet(QWidget* context, ProviderContainer& container,
                                          QString transcript, QString minuteId,
                                          qint64 recordingSeconds);
QCoro::Task<void> showEditSummarySheet(QWidget* context, ProviderContainer& container,
                                       QString summary, QString minuteId);

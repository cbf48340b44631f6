#pragma once

#include "features/attachment/domain/entities/attachment_model.h"
#include "features/conversation/presentation/report/providers/sub_report_side_sheet_notifier.h"
#include "shared/composer_close/composer_close_mixin.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>

class CommonSplitOutlinedButton;
class KeywordMentionSuggestionOverlay;
class MemberMentionSuggestionOverlay;
class QKeyEvent;
struct MentionPickerKey;
struct MentionableKeyword;
struct MentionableUser;
class ComposerSideSheet;
class MessageRefactorNotifier;
class ProviderContainer;
class QLabel;
class QPushButton;
class ReportDateRangeRow;
class RichTextController;
struct MessageRefactorState;

// What the report page hands the editor. The editor never reaches the server
// itself: it builds the body and the upload ids and gives them to these callbacks.
struct SubReportSideSheetParams {
    // Done (true), failed and stay (false), or none: taken as done.
    using SendCallback = std::function<QCoro::Task<std::optional<bool>>(
        QString body, std::optional<QStringList> uploadIds,
        std::optional<QStringList> removedUploadIds)>;
    // Done (true); false or none: failed.
    using SaveDraftCallback = std::function<QCoro::Task<std::optional<bool>>(
        QString body, std::optional<QStringList> uploadIds, std::optional<QString> replyToId,
        std::optional<QString> scheduledAt)>;
    using UpdateDraftCallback = std::function<QCoro::Task<std::optional<bool>>(
        QString draftId, QString body, std::optional<QStringList> uploadIds,
        std::optional<QString> replyToId, std::optional<QString> scheduledAt)>;

    QString slug;
    QString conversationId;
    SendCallback onSend;
    // A server draft being continued.
    std::optional<QString> draftId;
    std::optional<QString> initialContent;
    std::optional<QStringList> draftUploadIds;
    // The draft's send time, UTC ISO-8601.
    std::optional<QString> draftScheduledAt;
    std::optional<QString> replyToId;
    // A sent report being edited.
    bool isEditing = false;
    std::optional<QList<AttachmentModel>> initialAttachments;
    std::optional<QString> messageId;
    bool awaitFullContent = false;
    std::function<void()> onRequestFullContent;
    SaveDraftCallback onSaveDraft;
    UpdateDraftCallback onUpdateDraft;
};

// The side sheet in which a report is written, a server draft continued or a sent
// report edited: the rich-text editor with the report's From/To row, attachments,
// the AI rewrite and the action bar that saves, schedules or sends.
class SubReportSideSheet : public QWidget, public ComposerCloseMixin {
    Q_OBJECT
public:
    static constexpr const char* logName = "SubReportSideSheet";
    static constexpr int kWordLimit = 800;
    static constexpr int kPasteImageLimit = 10;
    static constexpr int kSuggestionMaxWidth = 300;

    SubReportSideSheet(ProviderContainer& container, SubReportSideSheetParams params,
                       QWidget* parent = nullptr);
    ~SubReportSideSheet() override;

    // From the right, 60 % of the window on desktop sizes, else the full width.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  SubReportSideSheetParams params);

    bool isDraftOrEdit() const { return params_.draftId.has_value() || params_.isEditing; }
    const SubReportSideSheetState& state() const;
    RichTextController& controller() const { return *controller_; }

    ComposerSideSheet* body() const { return body_; }
    ReportDateRangeRow* rangeRow() const { return range_; }
    QPushButton* aiButton() const { return ai_; }
    QPushButton* updateButton() const { return update_; }
    CommonSplitOutlinedButton* sendLaterButton() const { return sendLater_; }
    QPushButton* sendNowButton() const { return sendNow_; }
    QLabel* seedFailedNotice() const { return seedNotice_; }
    QWidget* busyCover() const { return busyCover_; }
    QWidget* fullContentCover() const { return fullContentCover_; }
    MemberMentionSuggestionOverlay* memberSuggestions() const { return memberOverlay_; }
    KeywordMentionSuggestionOverlay* keywordSuggestions() const { return keywordOverlay_; }
    // How often the sheet applied a new editor state (typing must not do it per key).
    int rebuildCount() const { return rebuilds_; }

    // The action bar's conditions.
    bool commitDisabled() const;
    bool updateEnabled() const;
    bool aiDisabled() const;

    // What the report page calls when the full content of an edited report arrived.
    void reseedEditor(const QString& text);
    // Adds a file and uploads it; the caller's next file waits for this upload.
    QCoro::Task<void> addFileAndUpload(QString name, QString path, std::optional<qint64> size,
                                       FileSource source);
    // A clipboard image; true when the paste was taken as an image.
    QCoro::Task<bool> handlePasteImage();

protected:
    bool isMutating() const override;
    bool canSave() const override;
    bool hasChanges() const override;
    bool canCommit() const override;
    ClosePromptTexts closePrompt() const override;
    std::optional<ClosePromptTexts> blockedClosePrompt() const override;
    QCoro::Task<void> onSave() override;
    void persistDraftBeforeClose() override;

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SubReportSideSheetNotifier& notifier() const;
    MessageRefactorNotifier& refactor() const;
    bool isNew() const { return !isDraftOrEdit(); }

    void buildActionBar();
    void applyState(const SubReportSideSheetState& state);
    void applyRefactorState(const MessageRefactorState& state);
    void arrangeActionBar();
    void updateCovers();

    void seedAfterFirstFrame();
    void subscribeToDocumentChanges();
    void onDocumentChanged();
    bool seedDropped(const QString& source) const;
    QString deltaJson() const;
    QString buildBodyDeltaJson() const;
    QStringList completedUploadIds() const;
    void saveDraftBody();

    QCoro::Task<void> onSaveWith(std::optional<QDateTime> scheduledAtOverride);
    QCoro::Task<void> onSend();
    QCoro::Task<void> onSchedule();
    QCoro::Task<void> onRegenerate();
    QCoro::Task<void> pickReportFrom();
    QCoro::Task<void> pickReportTo();

    QCoro::Task<void> uploadFileImmediately(UploadedFile file);
    QCoro::Task<void> drainPickedFiles();
    void saveDraftFiles();
    void populateInitialAttachments();
    QCoro::Task<void> loadDraftFiles();
    void removeAttachment(const QString& id);
    void insertTextIntoEditor(const QString& text);
    MentionPickerKey mentionKey() const;
    void handleMentionFromEditor();
    void refreshPickers();
    void onUserMentionSelected(const MentionableUser& user);
    void onKeywordSelected(const MentionableKeyword& keyword);
    bool handlePickerKey(const QKeyEvent& key);
    void recomputeIsEmpty();
    QString nextLocalId();

    ProviderContainer& container_;
    SubReportSideSheetParams params_;
    ReportSplitSource initialBody_;
    std::optional<QString> seededBodyJson_;
    RichTextController* controller_;
    QMetaObject::Connection documentSubscription_;
    ComposerSideSheet* body_ = nullptr;
    ReportDateRangeRow* range_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* seedNotice_ = nullptr;
    QWidget* actionBar_ = nullptr;
    QPushButton* ai_ = nullptr;
    QPushButton* update_ = nullptr;
    CommonSplitOutlinedButton* sendLater_ = nullptr;
    QLabel* sendLaterLabel_ = nullptr;
    QPushButton* sendNow_ = nullptr;
    MemberMentionSuggestionOverlay* memberOverlay_ = nullptr;
    KeywordMentionSuggestionOverlay* keywordOverlay_ = nullptr;
    QWidget* busyCover_ = nullptr;
    QWidget* fullContentCover_ = nullptr;
    QString arrangement_;
    int rebuilds_ = 0;
    qint64 lastLocalId_ = 0;
    std::optional<QString> lastRefactorError_;
    // Files handed over by a pick, added and uploaded one after another.
    std::deque<std::tuple<QString, QString, std::optional<qint64>, FileSource>> pickedFiles_;
    bool drainingPicks_ = false;
};

#pragma once

#include "features/attachment/domain/entities/file_source.h"
#include "features/conversation/domain/entities/core_memory.h"
#include "features/conversation/domain/entities/core_memory_enums.h"
#include "shared/composer_close/composer_close_mixin.h"
#include "shared/delta/rich_text_document.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <memory>
#include <optional>
#include <tuple>

class CommonButton;
class CommonOutlinedButton;
class CommonTextField;
class ComposerSideSheet;
class CoreMemoryAudienceDropdown;
class CoreMemoryMentionNotifier;
class CreateCoreMemoryNotifier;
class MemberMentionSuggestionOverlay;
class ProviderContainer;
class QHBoxLayout;
class QKeyEvent;
class QVBoxLayout;
class RichTextController;
struct CreateCoreMemoryState;
struct MentionableUser;

// The editor of one memory or announcement, new or existing: the audience, the text (in
// memory mode its first line is the title and members can be mentioned with "@"; in
// announcement mode a title field and the tag section stand above the text), emoji,
// attachments and the action row. A new item is kept as a local draft while it is written;
// every way of closing goes through the close guard.
class CreateCoreMemorySideSheet : public QWidget, public ComposerCloseMixin {
    Q_OBJECT
public:
    static constexpr char logName[] = "CreateCoreMemorySideSheet";
    static constexpr int kSuggestionWidth = 300;
    static constexpr int kUpdateWidth = 300;
    static constexpr int kButtonHeight = 48;

    struct Params {
        // The item to edit; none writes a new one.
        std::optional<CoreMemory> existing;
        // The type of a new item and of its local draft.
        CoreMemoryType type = CoreMemoryType::memory;
        // Given: announcement mode, this control under the title field. Taken over.
        QWidget* tagSection = nullptr;
        // Given: shown in place of the audience pickers below desktop width. Taken over.
        QWidget* audienceSection = nullptr;
    };

    CreateCoreMemorySideSheet(ProviderContainer& container, Params params,
                              QWidget* parent = nullptr);
    ~CreateCoreMemorySideSheet() override;

    // From the right, 60 % of the window on desktop sizes, else the full width; radius 5.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container, Params params);

    // The document an editor of this mode opens with for a stored content and title.
    static RichTextDocument documentFrom(const QString& content, const QString& title,
                                         bool memoryMode);
    struct Synced {
        QString title;
        QString content;
        bool hasContent = false;
        bool operator==(const Synced&) const = default;
    };
    // What the document gives the editor state: in memory mode the first line is the title
    // and the rest the body (mention embeds back to tokens); in announcement mode the title
    // field's text and the whole document.
    static Synced syncedFrom(const QJsonArray& delta, const QString& plainText, bool memoryMode,
                             const QString& titleField);
    // The operations from character `offset` on (an embed counts one).
    static QJsonArray deltaFrom(const QJsonArray& ops, int offset);

    bool isMemoryMode() const { return params_.tagSection == nullptr; }
    bool isEditMode() const { return params_.existing.has_value(); }
    const CreateCoreMemoryState& state() const;
    RichTextController& controller() const { return *controller_; }
    ComposerSideSheet* body() const { return body_; }
    CommonTextField* titleField() const { return titleField_; }
    MemberMentionSuggestionOverlay* memberSuggestions() const { return suggestions_; }
    QWidget* actionRow() const { return actions_; }
    // The buttons of the action row by their label; null when not shown.
    QWidget* actionButton(const QString& label) const;
    // Whether that button would run its action now.
    bool isActionEnabled(const QString& label) const;
    QString mentionKey() const { return mentionKey_; }

    // The files of one pick, added and uploaded one after another.
    QCoro::Task<void> addPicked(QString path, QString name, std::optional<qint64> size,
                                FileSource source);

protected:
    bool isMutating() const override;
    bool canSave() const override;
    bool hasChanges() const override;
    bool canCommit() const override;
    ClosePromptTexts closePrompt() const override;
    std::optional<ClosePromptTexts> blockedClosePrompt() const override;
    QCoro::Task<void> onSave() override;
    void persistDraftBeforeClose() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PickBatch {
        std::deque<std::tuple<QString, QString, std::optional<qint64>, FileSource>> files;
        bool open = true;
    };

    CreateCoreMemoryNotifier& notifier() const;
    CoreMemoryMentionNotifier& picker() const;
    CoreMemoryType stateType() const;

    QWidget* buildHeader();
    void rebuildAudience();
    void applyState(const CreateCoreMemoryState& state);
    void arrangeActions();
    void refreshActions();
    void startAfterFirstFrame();
    void syncFromDocument();
    void writeDraftNow();
    void discardDraft();

    QCoro::Task<void> drain(std::shared_ptr<PickBatch> batch);
    QCoro::Task<void> runSaveDraft();
    QCoro::Task<void> runRecordConfirmed();
    QCoro::Task<void> runSendNow();
    QCoro::Task<void> runSchedule();
    QCoro::Task<void> runRelease();
    QCoro::Task<void> runUpdateAnnouncement();

    void handleMentionFromQuill();
    void refreshSuggestions();
    void onUserMentionSelected(const MentionableUser& user);
    bool onEditorKeyEvent(const QKeyEvent& key);

    ProviderContainer& container_;
    Params params_;
    QString companyId_;
    QString mentionKey_;
    QStringList draftTagIds_;
    RichTextController* controller_ = nullptr;
    CommonTextField* titleField_ = nullptr;
    ComposerSideSheet* body_ = nullptr;
    QWidget* audience_ = nullptr;
    QVBoxLayout* audienceLayout_ = nullptr;
    QString audienceShape_;
    CoreMemoryAudienceDropdown* audienceDropdown_ = nullptr;
    QWidget* audiencePeer_ = nullptr;
    MemberMentionSuggestionOverlay* suggestions_ = nullptr;
    QWidget* actions_ = nullptr;
    QVBoxLayout* actionsLayout_ = nullptr;
    QString actionShape_;
    QList<QPair<QString, QWidget*>> buttons_;
    QMetaObject::Connection documentSubscription_;
    std::shared_ptr<PickBatch> currentBatch_;
    std::optional<QString> lastError_;
    QString lastMentionText_;
    int lastMentionCaret_ = -1;
    bool started_ = false;
    bool closing_ = false;
};

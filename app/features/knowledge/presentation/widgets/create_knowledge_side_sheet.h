#pragma once

#include "features/knowledge/domain/entities/knowledge.h"
#include "shared/composer_close/composer_close_mixin.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <optional>

class ComposerSideSheet;
class CreateKnowledgeNotifier;
class KnowledgeChannelDropdown;
class KnowledgeTagSection;
class MessageRefactorNotifier;
class ProviderContainer;
class QGridLayout;
class QLineEdit;
class QPushButton;
class RichTextController;
class RichTextDocument;
struct CreateKnowledgeState;
struct MessageRefactorState;

// Writes a new knowledge entry or edits one: channel, title, tags, the rich-text body with
// emoji and attachments, "Save Draft", release or update, and the AI rewrite of the body.
// Closing goes through the close guard; the editor keeps no local draft.
class CreateKnowledgeSideSheet : public QWidget, public ComposerCloseMixin {
    Q_OBJECT
public:
    static constexpr char logName[] = "CreateKnowledgeSideSheet";
    static constexpr int kWordLimit = 800;
    static constexpr int kButtonHeight = 46;

    CreateKnowledgeSideSheet(ProviderContainer& container, std::optional<Knowledge> existing,
                             QWidget* parent = nullptr);
    ~CreateKnowledgeSideSheet() override;

    // The body of a stored entry: empty, a delta list, or else plain text (logged only when
    // the text is not JSON at all).
    static RichTextDocument documentFromContent(const QString& content);

    ComposerSideSheet* body() const { return body_; }
    KnowledgeChannelDropdown* channelDropdown() const { return channel_; }
    QLineEdit* titleField() const { return title_; }
    KnowledgeTagSection* tagSection() const { return tags_; }
    RichTextController& controller() const { return *controller_; }
    QPushButton* saveDraftButton() const { return saveDraft_; }
    QPushButton* releaseButton() const { return release_; }
    QPushButton* aiButton() const { return ai_; }

    QCoro::Task<void> onAiGenerate();

protected:
    bool isMutating() const override;
    bool canSave() const override;
    bool hasChanges() const override;
    bool canCommit() const override;
    ClosePromptTexts closePrompt() const override;
    std::optional<ClosePromptTexts> blockedClosePrompt() const override;
    QCoro::Task<void> onSave() override;

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CreateKnowledgeNotifier& notifier() const;
    const CreateKnowledgeState& state() const;
    MessageRefactorNotifier& refactor() const;
    bool isPublishedEntry() const;
    bool usesSaveDraft() const { return !isPublishedEntry(); }

    void buildActionRow();
    void arrangeActionRow();
    void applyState(const CreateKnowledgeState& state);
    void applyRefactorState(const MessageRefactorState& state);
    void retranslate();
    // Outlined "Save Draft", filled release, in the theme colours.
    void applyButtonLooks();
    void seedAfterFirstFrame();
    void subscribeToDocument();
    void syncFromDocument();
    void reseedEditor(const QString& text);
    QString deltaJson() const;

    ProviderContainer& container_;
    std::optional<Knowledge> existing_;
    RichTextController* controller_;
    QMetaObject::Connection documentSubscription_;
    ComposerSideSheet* body_ = nullptr;
    KnowledgeChannelDropdown* channel_ = nullptr;
    QLineEdit* title_ = nullptr;
    KnowledgeTagSection* tags_ = nullptr;
    QWidget* actionRow_ = nullptr;
    QGridLayout* actionGrid_ = nullptr;
    QPushButton* saveDraft_ = nullptr;
    QPushButton* release_ = nullptr;
    QPushButton* ai_ = nullptr;
    QString arrangement_;
    std::optional<QString> lastError_;
    std::optional<QString> lastRefactorError_;
    bool closing_ = false;
};

// Opens the editor (a right-hand sheet on desktop sizes, else a bottom sheet) and completes
// when it closes.
QCoro::Task<void> showCreateKnowledgeSideSheet(QWidget* context, ProviderContainer& container,
                                               std::optional<Knowledge> existing = std::nullopt);

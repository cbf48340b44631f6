#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/presentation/offered/input_attachment_policy.h"
#include "features/conversation/presentation/providers/composer_key.h"
#include "features/file_upload/domain/entities/file_upload_type.h"
#include "features/image_markup/presentation/pages/image_markup_editor_page.h"

#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AttachmentUploadNotifier;
struct AttachmentUploadState;
class ComposeLinkPreview;
class InkIconButton;
class KeywordMentionSuggestionOverlay;
class MemberMentionSuggestionOverlay;
class MentionTextEditingController;
class MentionTextField;
class ProviderContainer;
class QHBoxLayout;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;
class StopButton;
struct MentionableKeyword;
struct MentionableUser;

// What the host of the compact composer decides.
struct MessageInputMobileParams {
    // The conversation of this composer; "" for personal AI chats.
    QString slug;
    QString hintText;
    // The text in wire form, the server ids of the finished uploads and those files.
    std::function<void(QString text, QStringList uploadIds, QList<UploadedFile> files)> onSend;
    // Placed before the send control; taken over by the composer.
    QWidget* trailing = nullptr;
    InputAttachmentPolicy attachmentPolicy;
    FileUploadType uploadType = FileUploadType::conversation;
    // An answer is being produced: the stop control replaces send.
    bool isBusy = false;
    std::function<void()> onStop;
    bool enableMentions = true;
};

// One pending file of the compact composer: progress, retry or done, its name and a remove
// cross.
class MobileFileChip : public QWidget {
    Q_OBJECT
public:
    MobileFileChip(const UploadedFile& file, std::function<void()> onRetry,
                   std::function<void()> onRemove, QWidget* parent = nullptr);

    const QString& localId() const { return localId_; }
    QString shownName() const;
    // Null unless the upload failed.
    InkIconButton* retryButton() const { return retry_; }
    InkIconButton* removeButton() const { return remove_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString localId_;
    InkIconButton* retry_ = nullptr;
    InkIconButton* remove_ = nullptr;
};

// The compact composer of narrow windows (the assistant's page on a phone-sized window):
// one field that can be expanded, camera, attach, the host's control and send or stop,
// the "@" and "#" lists, pending files as chips and the link card. Its drafts, files and
// pickers are its own ("chat_input_mobile"), never the desktop composer's.
class MessageInputWidgetMobile : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "MobileInput";
    static constexpr int kCollapsedHeight = 50;
    static constexpr int kAnimationMs = 180;
    static constexpr int kPickerMaxHeight = 220;
    static constexpr double kDisabledOpacity = 0.35;

    MessageInputWidgetMobile(ProviderContainer& container, MessageInputMobileParams params,
                             QWidget* parent = nullptr);
    ~MessageInputWidgetMobile() override;

    // The field's height when expanded, for a window `height` high less its bottom inset.
    static int expandedFieldHeight(int height);

    ComposerKey composerKey() const;
    void setBusy(bool busy, std::function<void()> onStop);
    // The send control's tap; does nothing without text or a finished file.
    void send();
    bool canSend() const;
    // The attach control's tap: the file picker, the files queued one after another.
    QCoro::Task<void> pickAttachments();
    // The camera control's tap.
    QCoro::Task<void> takePhoto();
    // Images the viewer of this conversation handed over: into the markup editor with its
    // tools open, then queued as the editor hands them back.
    QCoro::Task<void> editHandedImages(QList<ImageEditItem> images);
    // The markup editor; replaceable so tests can answer for it.
    std::function<QCoro::Task<ImageMarkupResult>(ImageMarkupRequest)> openImageEditor;
    void setExpanded(bool expanded);
    // A tapped suggestion: the trigger and the typed query become the chip.
    void onMemberChosen(const MentionableUser& member);
    void onKeywordChosen(const MentionableKeyword& keyword);
    bool isExpanded() const { return expanded_; }
    // The height the field box is animating to.
    int fieldBoxTargetHeight() const { return targetHeight_; }

    MentionTextField* field() const { return field_; }
    MentionTextEditingController* textController() const { return textController_; }
    QWidget* fieldBox() const { return fieldBox_; }
    InkIconButton* expandToggle() const { return expandToggle_; }
    // Null when the policy hides them.
    InkIconButton* cameraButton() const { return camera_; }
    InkIconButton* attachButton() const { return attach_; }
    InkIconButton* sendButton() const { return send_; }
    StopButton* stopButton() const { return stop_; }
    QList<MobileFileChip*> chips() const { return chips_; }
    MemberMentionSuggestionOverlay* memberOverlay() const { return memberOverlay_; }
    KeywordMentionSuggestionOverlay* keywordOverlay() const { return keywordOverlay_; }
    ComposeLinkPreview* linkPreview() const { return linkPreview_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AttachmentUploadNotifier& uploadList() const;
    const AttachmentUploadState& uploads() const;
    int fileLimit() const;
    int freeSlots() const;
    void buildUi();
    void watchState();
    void onTextChanged();
    void refreshPickers();
    void refreshChips();
    void refreshControls();
    void refreshFieldHeight(bool animate);
    void restoreDraft();
    void showError(const QString& text) const;
    // Prepares and queues one file; false when the composer went meanwhile.
    QCoro::Task<bool> queuePrepared(QString name, QString path, qint64 size, FileSource source,
                                    QStringList* tooLarge);

    ProviderContainer& container_;
    MessageInputMobileParams params_;
    MentionTextEditingController* textController_;
    bool expanded_ = false;
    // While the host takes a message from send().
    bool sending_ = false;
    int targetHeight_ = kCollapsedHeight;
    std::vector<ProviderSubscription> keyed_;

    QVBoxLayout* column_ = nullptr;
    MemberMentionSuggestionOverlay* memberOverlay_ = nullptr;
    KeywordMentionSuggestionOverlay* keywordOverlay_ = nullptr;
    // 8 px under each shown list.
    QWidget* memberGap_ = nullptr;
    QWidget* keywordGap_ = nullptr;
    QScrollArea* chipsRow_ = nullptr;
    QHBoxLayout* chipsLayout_ = nullptr;
    QList<MobileFileChip*> chips_;
    ComposeLinkPreview* linkPreview_ = nullptr;
    QWidget* fieldBox_ = nullptr;
    MentionTextField* field_ = nullptr;
    InkIconButton* expandToggle_ = nullptr;
    QVariantAnimation* heightAnimation_ = nullptr;
    QWidget* actionRow_ = nullptr;
    InkIconButton* camera_ = nullptr;
    InkIconButton* attach_ = nullptr;
    InkIconButton* send_ = nullptr;
    StopButton* stop_ = nullptr;
};

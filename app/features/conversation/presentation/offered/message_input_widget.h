#pragma once

#include "core/types/message_expiry.h"
#include "features/attachment/domain/entities/file_source.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/conversation/domain/entities/message_type.h"
#include "features/conversation/presentation/offered/input_attachment_policy.h"
#include "features/conversation/presentation/providers/composer_key.h"
#include "features/conversation/presentation/widgets/composer/composer_content.h"
#include "features/conversation/presentation/widgets/composer/composer_voice_preview.h"
#include "features/conversation/presentation/widgets/composer/recording_input_bar.h"
#include "features/file_upload/domain/entities/file_upload_type.h"
#include "features/image_markup/presentation/pages/image_markup_editor_page.h"
#include "utils/spell/spell_checker.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_subscription.h"

#include <QJsonObject>

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class AttachmentUploadNotifier;
class AttachmentUploadPreview;
struct AttachmentUploadState;
struct UploadedFile;
class ChatDraftNotifier;
class ComposeLinkPreview;
class ConversationRepository;
class InkIconButton;
class KeywordMentionSuggestionOverlay;
class MemberMentionSuggestionOverlay;
class MentionTextEditingController;
class MentionTextField;
class ProviderContainer;
class QKeyEvent;
class QVBoxLayout;
class QuillEditorWithToolbar;
class RichTextController;
class SpellSuggestionOverlay;
struct AudioRecorderState;
class StopButton;
struct MentionableKeyword;
struct MessageInputSend;

// Everything a host decides about its composer.
struct MessageInputParams {
    QString slug;
    QString conversationId;
    std::function<void(MessageInputSend)> onSend;
    bool isPrivate = false;
    // Owned by the host: the document of the expanded editor.
    RichTextController* richTextController = nullptr;
    // None: "Say something..." in the page's language.
    std::optional<QString> hintText;
    bool showEmoji = false;
    bool showVoice = false;
    // Shown before the send button; taken over by the composer.
    QWidget* trailing = nullptr;
    InputAttachmentPolicy attachmentPolicy;
    FileUploadType uploadType = FileUploadType::conversation;
    // The height the host can give the composer; none when unbounded.
    std::optional<int> availableHeight;
    bool sendsTyping = false;
    bool isBusy = false;
    std::function<void()> onStop;
    bool enableMentions = true;
    // Only with enableMentions.
    bool enableKeywordMentions = true;
    bool plainTextOnly = false;
};

// The three hosts' configurations.
// A conversation's chat page: typing signals, rich text kept, member mentions unless the
// chat is private, keyword mentions unless it is external.
MessageInputParams chatPageComposerParams(const QString& slug, const QString& conversationId,
                                          const std::optional<QString>& conversationType,
                                          bool isExternal, RichTextController* controller,
                                          std::optional<int> availableHeight,
                                          std::function<void(MessageInputSend)> onSend);
// The company assistant chat: plain text only, images only for a model that sees them.
MessageInputParams companyAssistantComposerParams(const QString& slug,
                                                  RichTextController* controller,
                                                  bool modelSupportsVision, bool isBusy,
                                                  std::function<void()> onStop, QWidget* trailing,
                                                  std::function<void(MessageInputSend)> onSend);
// Personal AI chats: the empty slug, no member mentions (so no picker opens at all).
MessageInputParams personalAiComposerParams(RichTextController* controller,
                                            InputAttachmentPolicy policy, bool isBusy,
                                            std::function<void()> onStop, QWidget* trailing,
                                            std::function<void(MessageInputSend)> onSend);

// The message composer at the foot of a conversation: a one-line field that grows to four
// lines with mention chips, or the expanded rich-text editor. It encodes what was written
// as message content and hands it to the host, keeps a draft per conversation, sends
// typing signals and, while editing a message, publishes whether the text changed and a
// save hook for other screens.
class MessageInputWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "MessageInputWidget";
    static constexpr std::int64_t kTypingIntervalMs = 4000;
    static constexpr std::int64_t kSpellCheckDelayMs = 300;
    static constexpr int kLineCountFontPx = 14;
    static constexpr int kLineCountWidthInset = 44;
    static constexpr int kPickerMaxHeight = 220;
    static constexpr int kPickerMinHeight = 96;
    static constexpr double kDesktopEditorShare = 0.65;
    static constexpr double kDisabledSendOpacity = 0.35;

    MessageInputWidget(ProviderContainer& container, MessageInputParams params,
                       QWidget* parent = nullptr);
    ~MessageInputWidget() override;

    // A new configuration; a new slug saves the old conversation's draft and restores the
    // new one's.
    void setParams(MessageInputParams params);
    void setSlug(const QString& slug);
    void setAvailableHeight(std::optional<int> height);
    void setBusy(bool busy, std::function<void()> onStop);
    const MessageInputParams& params() const { return params_; }
    ComposerKey composerKey() const;

    // Called by the host page.
    void loadContentForEdit(const ChatMessage& message);
    void clearInputsForEdit();
    // Files dropped on the chat page: checked against the policy, documents uploaded one
    // after another, images through the markup editor.
    void handleDroppedFiles(const QList<QUrl>& files);
    QCoro::Task<void> dropFiles(QList<QUrl> files);
    // Every image path ends here; true when at least one image went to upload.
    QCoro::Task<bool> previewAndAttachImages(QList<ImageEditItem> items,
                                             bool opensToolRail = false);
    // A clipboard image taken as an attachment (or refused with a message): true, and the
    // text must not be pasted.
    QCoro::Task<bool> pasteImageFromClipboard();
    // The attach control: the desktop menu, or the limit's message with no free slot.
    void showImagePicker();
    QCoro::Task<void> pickImagesFromGallery();
    // Picked pictures that fit the free slots less `alreadyQueued`.
    QCoro::Task<QList<ImageEditItem>> collectGalleryCandidates(int alreadyQueued = 0);
    // Files through the file picker: uploaded as they are, one after another.
    QCoro::Task<void> pickFile();
    QCoro::Task<void> attachSticker(QString assetPath, QString stickerId);
    // The pending-attachment list's actions.
    void removeUploadedFile(const QString& localId);
    void retryFile(const QString& localId);
    void clearAllImages();
    // A PDF queued in a confidential conversation can go as a spotlight document.
    bool offersSpotlightLock(const UploadedFile& file) const;
    // Text makes a message text, a voice clip alone audio, anything else a file.
    static MessageType mediaMessageType(const AttachmentUploadState& list, const QString& text);
    // The markup editor; replaceable so tests can hold it open or cancel it.
    std::function<QCoro::Task<ImageMarkupResult>(ImageMarkupRequest)> openImageEditor;
    bool isImagePreviewOpen() const { return imagePreviewOpen_; }
    const MessageExpiry& pendingExpiry() const { return expiry_; }

    // The content the composer would send now.
    QString extractRawText() const;
    // Loads message content into the right editor.
    void seedContentFromRaw(const QString& raw, bool focus = true);
    // As the send button does.
    void sendMessage();

    // Pure rules, for the layout and its tests.
    // Lines the text takes at 14 px in `fieldWidth` − 44; 0 for no text or no width. Laying
    // out stops once `stopAfter` lines are reached. `decidedBy`, when given, gets the length
    // of the start of the text that was laid out: when it reached `stopAfter` lines, any text
    // beginning with that start does too.
    static int computeLineCount(const QString& text, int fieldWidth,
                                int stopAfter = std::numeric_limits<int>::max(),
                                qsizetype* decidedBy = nullptr);
    static int floatingPickerMaxHeight(std::optional<int> availableHeight);
    static int mobileExpandedInputHeight(std::optional<int> availableHeight,
                                         int windowHeightLessInsets);
    struct SendAbility {
        bool hasText = false;
        bool hasImages = false;
        bool hasOtherFiles = false;
        bool hasRecordedNote = false;
        bool uploadsBusy = false;
        bool editing = false;
        bool editDirty = false;
    };
    static bool sendButtonEnabled(const SendAbility& ability);
    static bool expandedSendVisible(const SendAbility& ability);

    // The save hook this composer puts into messageEditSaveProvider; the token tells a
    // later look whether the hook there is still this composer's.
    struct EditSaveHook {
        QPointer<MessageInputWidget> composer;
        std::shared_ptr<int> token;
        void operator()() const;
    };

    // For tests and benches.
    MentionTextField* field() const { return field_; }
    MentionTextEditingController* textController() const { return textController_; }
    QuillEditorWithToolbar* expandedEditor() const { return editor_; }
    InkIconButton* sendButton() const { return sendButton_; }
    InkIconButton* attachButton() const { return attachButton_; }
    InkIconButton* microphoneButton() const { return micButton_; }
    // Null while nothing records.
    RecordingInputBar* recordingBar() const { return recordingBar_; }
    // Null while no clip exists.
    ComposerVoicePreview* voicePreview() const { return voicePreview_; }
    // Null while no file is listed.
    AttachmentUploadPreview* uploadPreview() const { return uploadPreview_; }
    InkIconButton* expandedSendButton() const { return expandedSendButton_; }
    InkIconButton* expandButton() const { return expandButton_; }
    InkIconButton* collapseButton() const { return collapseButton_; }
    QWidget* stopButton() const;
    MemberMentionSuggestionOverlay* memberOverlay() const { return memberOverlay_; }
    KeywordMentionSuggestionOverlay* keywordOverlay() const { return keywordOverlay_; }
    SpellSuggestionOverlay* spellOverlay() const { return spellOverlay_; }
    ComposeLinkPreview* linkPreview() const { return linkPreview_; }
    // The box the narrow layout floats the pickers in (null on desktop sizes).
    QWidget* floatingPickers() const { return floatingHost_.data(); }
    QWidget* actionRow() const { return actionRow_; }
    bool isExpanded() const { return isExpanded_; }
    bool hasText() const { return hasText_; }
    bool showsExpandIcon() const { return showExpandIcon_; }
    bool isEditDirty() const { return editDirty_; }
    bool isEditing() const { return editingMessageId_.has_value(); }
    const QList<Misspelling>& misspelledRanges() const { return misspelledRanges_; }
    const QList<ComposerContent::KnownMention>& knownUserMentions() const {
        return knownUserMentions_;
    }
    // The height the expanded editor may take now.
    int expandedEditorMaxHeight() const;

    // The one-line field's keys; true when handled here.
    bool handleTextFieldKey(QKeyEvent* event);
    // The expanded editor's keys.
    bool handleQuillKeyEvent(QKeyEvent* event);
    // Taking a pasted image comes with attachments; returns whether it was taken.
    std::function<QCoro::Task<bool>()> handlePasteImage;
    // The clipboard's text; replaceable so tests need no clipboard.
    std::function<QString()> readClipboardText;
    QCoro::Task<void> pasteIntoSmallInput();
    QCoro::Task<void> pasteIntoQuill();
    void insertTextAtCaret(const QString& text);
    // An emoji at the caret of the active editor, replacing a selection; the popup stays.
    void insertEmoji(const QString& emoji);
    // The emoji button: opens or closes the popup; opening takes the caret away.
    void toggleEmojiPicker();
    bool isEmojiPickerOpen() const { return showEmojiPicker_; }
    InkIconButton* emojiButton() const { return emojiButton_; }
    // Null until first opened.
    QWidget* emojiPicker() const { return emojiPicker_; }
    void insertTextIntoQuill(const QString& text);
    bool tryAtomicDeleteTextFieldMention();
    void tryAtomicDeleteQuillMention();

    void onMentionSelected(const MentionableUser& member);
    void onKeywordMentionSelected(const MentionableKeyword& keyword);
    bool insertChosenMention(int trigger, int queryLength,
                             const std::function<QJsonObject()>& embed,
                             const std::function<void(int, int)>& intoField);
    void refocusActiveEditor();

    void expand();
    void collapse();

    // Spelling: the field's tap, and a suggestion taken from the list.
    void handleFieldTapForSpellCheck();
    void applySpellSuggestion(const QString& word);
    void runSpellCheck();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Escape that reached the open emoji popup (from its search or grid) closes it.
    bool closesEmojiPicker(QObject* watched, QEvent* event);
    // Building and layout.
    void buildUi();
    void buildExpandedEditor();
    void placeTrailing();
    void rebuildLinkPreview();
    void watchPickers();
    void bindRichTextController(RichTextController* controller);
    void retranslate();
    void refreshControls();
    void refreshPickers();
    void refreshHeights();
    void placeFloatingPickers();
    void placePickers(bool anyShown);
    QWidget* ensureFloatingHost();
    void takeBackPickers();
    void placeCornerControls();
    bool isDesktopLayout() const;
    void updateExpandIconVisibility();
    void setExpanded(bool expanded);

    // Listeners.
    void onSmallInputChanged();
    void onQuillChanged();
    void watchKeyedState();
    void onAttachmentsChanged();
    void onRecorderChanged();
    void onMessageListChanged();

    // Drafts, typing, sending and clearing.
    void saveDraftFor(const QString& slug, const QString& text);
    QString draftTextNow() const;
    void restoreDraftFor(const QString& slug);
    void sendTypingIfNeeded();
    void sendTypingStop(const QString& slug);
    void clearInputs();
    void clearTextControllers();
    void sendWithAttachments(const QString& content);
    // Attachments.
    AttachmentUploadNotifier& uploadList() const;
    std::optional<QJsonObject> uploadFields() const;
    int freeSlots() const;
    QCoro::Task<void> addFileAndUpload(QString name, QString path, qint64 size, FileSource source);
    QCoro::Task<QList<EditedImage>> downscaleForUpload(QList<EditedImage> images);
    void showAttachmentError(const QString& text) const;
    void refreshUploadPreview();
    // `previousFields` and `previousType`: the leaving conversation's upload fields, which
    // a recording stopped by the switch is uploaded with.
    void changeSlug(const QString& slug, std::optional<QJsonObject> previousFields,
                    FileUploadType previousType);
    // Voice clips.
    void startRecording();
    void stopRecording();
    void cancelRecording();
    void finalizeRecordingFor(const ComposerKey& key, std::optional<QJsonObject> fields,
                              FileUploadType type);
    void refreshVoice(const AudioRecorderState& recorder);
    void afterFrame(std::function<void()> step);

    // Mentions.
    void handleMentionFromTextField();
    void handleMentionFromQuill();
    void insertNewLine();

    // Spelling.
    void scheduleSpellCheck();
    void closeSpellSuggestion();
    std::optional<Misspelling> spellRangeAt(int offset) const;

    // Edit mode.
    void registerEditSave();
    void captureEditBaseline();
    void publishEditDirty(bool value);
    void recomputeEditDirty();
    void clearEditGuard();
    void releaseEditGuard();
    void dropEditState();
    QString richPlainText() const;
    static QList<ComposerContent::KnownMention>
    mentionsWrittenIn(const QList<ComposerContent::KnownMention>& known, const QString& text,
                      char16_t sigil);
    QString activeTrimmedText() const;

    ProviderContainer& container_;
    MessageInputParams params_;
    TimeSource& time_;

    // Owned controls.
    MentionTextEditingController* textController_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* inlinePickers_ = nullptr;
    // A child of the window, so it can float over the page; the pickers move into it.
    QPointer<QWidget> floatingHost_;
    MemberMentionSuggestionOverlay* memberOverlay_ = nullptr;
    KeywordMentionSuggestionOverlay* keywordOverlay_ = nullptr;
    SpellSuggestionOverlay* spellOverlay_ = nullptr;
    QVBoxLayout* surfaces_ = nullptr;
    QWidget* smallSurface_ = nullptr;
    ComposeLinkPreview* linkPreview_ = nullptr;
    QWidget* inputBox_ = nullptr;
    MentionTextField* field_ = nullptr;
    InkIconButton* expandButton_ = nullptr;
    QWidget* actionRow_ = nullptr;
    InkIconButton* sendButton_ = nullptr;
    InkIconButton* attachButton_ = nullptr;
    InkIconButton* emojiButton_ = nullptr;
    InkIconButton* micButton_ = nullptr;
    QPointer<RecordingInputBar> recordingBar_;
    QPointer<ComposerVoicePreview> voicePreview_;
    std::optional<int> shownRecorderFailure_;
    QWidget* emojiPicker_ = nullptr;
    bool showEmojiPicker_ = false;
    AttachmentUploadPreview* uploadPreview_ = nullptr;
    // Whether the preview was built with its add tile.
    bool uploadPreviewAddsImages_ = false;
    // Whether the preview was built for a confidential conversation.
    bool uploadPreviewOffersLocks_ = false;
    StopButton* stopButton_ = nullptr;
    QWidget* expandedSurface_ = nullptr;
    QuillEditorWithToolbar* editor_ = nullptr;
    InkIconButton* collapseButton_ = nullptr;
    InkIconButton* expandedSendButton_ = nullptr;
    QPointer<RichTextController> boundController_;
    // While the host takes a message from sendMessage().
    bool sending_ = false;
    QPointer<QWidget> watchedWindow_;
    QMetaObject::Connection richListener_;

    // Editing state.
    bool hasText_ = false;
    bool isExpanded_ = false;
    bool showExpandIcon_ = false;
    int fieldWidth_ = 0;
    // The text and width the expand icon was last decided for (caret moves change neither).
    QString lineCountText_;
    int lineCountWidth_ = -1;
    // A start of the text already laid out to three lines at lineCountWidth_ (else empty):
    // text that keeps it needs no layout to know.
    QString lineCountThreeLineStart_;
    int composerWidth_ = 0;
    int pickerMaxHeight_ = kPickerMaxHeight;
    QList<ComposerContent::KnownMention> knownUserMentions_;
    QList<ComposerContent::KnownMention> knownKeywordMentions_;
    bool deletingRichMention_ = false;
    int lastRichTextLength_ = 0;
    bool navigatingPicker_ = false;
    bool isSeeding_ = false;
    bool isRecording_ = false;

    // Edit mode.
    std::optional<QString> editingMessageId_;
    bool awaitingFullText_ = false;
    std::optional<QString> editBaseline_;
    bool editDirty_ = false;
    bool skipNextEditClear_ = false;
    // Identifies this composer's save hook in messageEditSaveProvider.
    std::shared_ptr<int> editSaveToken_;

    // Typing and spelling.
    TimeSource::TimerId typingTimer_ = 0;
    bool typingSent_ = false;
    TimeSource::TimerId spellCheckTimer_ = 0;
    QList<Misspelling> misspelledRanges_;

    // Dependencies read at start.
    std::shared_ptr<ConversationRepository> conversationRepository_;
    std::optional<QString> currentUserId_;

    // Watched state of the composer key.
    std::vector<ProviderSubscription> keyed_;
    bool attachmentsRetained_ = false;

    // Attachments.
    bool imagePreviewOpen_ = false;
    MessageExpiry expiry_;
    bool audioRetained_ = false;
};

/*
 * Prepares the composer's settings for its three hosts and runs its life around the text: drafts,
 * typing signals, sending, clearing and voice clips. Uploads, recorder, link preview and spelling
 * suggestions live in the provider container under a key of scope and slug; watchKeyedState()
 * listens to them for the current slug, and the listeners in keyed_ are dropped and made anew when
 * it changes. What belongs to a conversation being left must be read before the slug is replaced
 * and is finished under the old key. Files and clips outlast the composer through retain marks in
 * the draft store.
 */
#include "features/conversation/presentation/offered/message_input_widget.h"

// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "core/audio/audio_recorder_failure_message.h"
#include "core/audio/audio_recorder_state.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/providers/audio_recorder_notifier.h"
#include "features/conversation/presentation/providers/chat_draft_notifier.h"
#include "features/conversation/presentation/providers/compose_link_preview_notifier.h"
#include "features/conversation/presentation/providers/composer_image_handoff_notifier.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/spell_suggestion_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QPointer>
#include <QTimer>

MessageInputParams chatPageComposerParams(const QString& slug, const QString& conversationId,
                                          const std::optional<QString>& conversationType,
                                          bool isExternal, RichTextController* controller,
                                          std::optional<int> availableHeight,
                                          std::function<void(MessageInputSend)> onSend) {
    // An absent type does not equal "private", so such a conversation gets people mentions.
    const bool isPrivate = conversationType == QStringLiteral("private");
    MessageInputParams params;
    params.slug = slug;
    params.conversationId = conversationId;
    params.onSend = std::move(onSend);
    params.isPrivate = isPrivate;
    params.richTextController = controller;
    params.showEmoji = true;
    params.showVoice = true;
    params.uploadType = FileUploadType::conversation;
    params.availableHeight = availableHeight;
    params.sendsTyping = true;
    // The two switches are independent: a private chat has no people to mention but may offer
    // keywords, while an external one loses the keywords and may keep the people.
    params.enableMentions = !isPrivate;
    params.enableKeywordMentions = !isExternal;
    params.plainTextOnly = false;
    return params;
}

// Unlike the chat page it sets no conversation id and asks for no typing signals. The trailing
// widget passes to the composer, which deletes it once setParams() brings another.
MessageInputParams companyAssistantComposerParams(const QString& slug,
                                                  RichTextController* controller,
                                                  bool modelSupportsVision, bool isBusy,
                                                  std::function<void()> onStop, QWidget* trailing,
                                                  std::function<void(MessageInputSend)> onSend) {
    MessageInputParams params;
    params.slug = slug;
    params.onSend = std::move(onSend);
    params.richTextController = controller;
    // English in both languages.
    params.hintText = QStringLiteral("Ask me anything...");
    params.trailing = trailing;
    params.attachmentPolicy = InputAttachmentPolicy::companyAssistant(true, modelSupportsVision);
    params.uploadType = FileUploadType::llmAskImage;
    params.isBusy = isBusy;
    params.onStop = std::move(onStop);
    params.enableMentions = true;
    params.enableKeywordMentions = true;
    params.plainTextOnly = true;
    return params;
}

// Sets neither slug nor conversation id, as there is no conversation behind it, and offers
// keywords but no people. The trailing widget is handed over as for the company assistant.
MessageInputParams personalAiComposerParams(RichTextController* controller,
                                            InputAttachmentPolicy policy, bool isBusy,
                                            std::function<void()> onStop, QWidget* trailing,
                                            std::function<void(MessageInputSend)> onSend) {
    MessageInputParams params;
    params.onSend = std::move(onSend);
    params.richTextController = controller;
    params.hintText = QStringLiteral("Ask me anything...");
    params.trailing = trailing;
    params.attachmentPolicy = policy;
    params.uploadType = FileUploadType::llmAsk;
    params.isBusy = isBusy;
    params.onStop = std::move(onStop);
    params.enableMentions = false;
    params.enableKeywordMentions = true;
    params.plainTextOnly = true;
    return params;
}

void MessageInputWidget::EditSaveHook::operator()() const {
    if (composer) {
        composer->sendMessage();
    }
}

MessageInputWidget::MessageInputWidget(ProviderContainer& container, MessageInputParams params,
                                       QWidget* parent)
    : QWidget(parent), container_(container), params_(std::move(params)),
      time_(container.timeSource()), editSaveToken_(std::make_shared<int>(0)) {
    // Made before buildUi() and connected only after it, so no text change reaches
    // onSmallInputChanged() while the controls are still being built.
    textController_ = new MentionTextEditingController(this);
    // By default pasting finds no clipboard text; this hook and the two after it are plain members
    // that can be replaced once the composer exists.
    readClipboardText = [] { return QString(); };
    handlePasteImage = [this]() { return pasteImageFromClipboard(); };
    openImageEditor = [this](ImageMarkupRequest request) {
        return ImageMarkupEditorPage::push(container_, this, std::move(request));
    };
    conversationRepository_ = container_.read(conversationRepositoryProvider);
    const QString userId = container_.read(sessionProvider).state().userId();
    if (!userId.isEmpty()) {
        currentUserId_ = userId;
    }
    buildUi();
    connect(textController_, &MentionTextEditingController::valueChanged, this,
            &MessageInputWidget::onSmallInputChanged);
    bindRichTextController(params_.richTextController);
    watchKeyedState();
    // Put off so that construction is over when the draft fills the text. The slug is read when
    // the step runs, not here.
    afterFrame([this] { restoreDraftFor(params_.slug); });
}

MessageInputWidget::~MessageInputWidget() {
    // Signals are cut first, so nothing done below calls back into a composer that is being taken
    // down.
    disconnect(textController_, nullptr, this, nullptr);
    if (richListener_) {
        disconnect(richListener_);
    }
    // At shutdown the container may go before the widget; then there is nowhere left to save to,
    // and just the timers, listeners and pickers are cleaned up.
    if (!container_.isDisposed()) {
        sendTypingStop(params_.slug);
        const ComposerKey key = composerKey();
        if (isRecording_) {
            // The recorder keeps the file and uploads it once stopped; it outlives us.
            finalizeRecordingFor(key, uploadFields(), params_.uploadType);
        }
        saveDraftFor(params_.slug, draftTextNow());
        releaseEditGuard();
    }
    if (spellCheckTimer_) {
        time_.cancel(spellCheckTimer_);
    }
    if (typingTimer_) {
        time_.cancel(typingTimer_);
    }
    // Comes after finalizeRecordingFor(), which has by then marked the clip as retained, so giving
    // up the listeners does not let the recorder go in the middle of its work.
    keyed_.clear();
    // It lives in the window; its pickers call back into this composer.
    delete floatingHost_;
}

ComposerKey MessageInputWidget::composerKey() const {
    // Built from the slug of the moment. Code that changes the slug has to take the old key
    // beforehand.
    return ComposerKey{QString::fromLatin1(ComposerKey::desktopScope), params_.slug};
}

void MessageInputWidget::afterFrame(std::function<void()> step) {
    // Bound to the composer: a step of a composer that has gone never runs.
    QTimer::singleShot(0, this, std::move(step));
}

void MessageInputWidget::setParams(MessageInputParams params) {
    const QString newSlug = params.slug;
    RichTextController* controller = params.richTextController;
    const QString oldSlug = params_.slug;
    QWidget* oldTrailing = params_.trailing;
    // Fields and upload type are read before the settings are swapped: a clip still being recorded
    // belongs to the conversation being left and must be uploaded with its values.
    const std::optional<QJsonObject> previousFields = uploadFields();
    const FileUploadType previousType = params_.uploadType;
    // The new settings go in with the old slug, so that changeSlug() still finds the conversation
    // it has to leave and can store its draft there.
    params.slug = oldSlug;
    params_ = std::move(params);
    // The composer owns the trailing widget. Passing the same pointer again keeps it; passing
    // another, or none, deletes the old one.
    if (oldTrailing != params_.trailing) {
        delete oldTrailing;
    }
    if (controller != boundController_) {
        bindRichTextController(controller);
    }
    if (newSlug != oldSlug) {
        changeSlug(newSlug, previousFields, previousType);
    }
    // The pickers follow the mention switches.
    keyed_.clear();
    watchKeyedState();
    placeTrailing();
    refreshPickers();
    refreshControls();
    refreshHeights();
    retranslate();
}

void MessageInputWidget::setSlug(const QString& slug) {
    if (slug != params_.slug) {
        changeSlug(slug, uploadFields(), params_.uploadType);
    }
}

void MessageInputWidget::setAvailableHeight(std::optional<int> height) {
    params_.availableHeight = height;
    refreshHeights();
    placeFloatingPickers();
}

void MessageInputWidget::setBusy(bool busy, std::function<void()> onStop) {
    params_.isBusy = busy;
    // The stop action is replaced together with the busy state, so a call without one also drops
    // the former action.
    params_.onStop = std::move(onStop);
    refreshControls();
}

void MessageInputWidget::changeSlug(const QString& slug, std::optional<QJsonObject> previousFields,
                                    FileUploadType previousType) {
    const QString oldSlug = params_.slug;
    // Runs while the old conversation is still current. The text, the edit and recording states
    // and the key are all read in this first half, before anything is moved to the new slug.
    sendTypingStop(oldSlug);
    const bool wasEditing = editingMessageId_.has_value();
    // The flag describes the current conversation and must not carry over; watchKeyedState() below
    // sets it from the new key's recorder.
    const bool wasRecording = std::exchange(isRecording_, false);
    const QString oldDraft = draftTextNow();
    if (wasEditing) {
        skipNextEditClear_ = true;
    }
    const ComposerKey oldKey = composerKey();
    params_.slug = slug;
    // The old key's state stays alive only through its own retain marks.
    keyed_.clear();
    // These flags tell which marks this composer has set for the current key. They are reset
    // without releasing anything, so the old key keeps its files and clip, and the new key starts
    // from its own state.
    attachmentsRetained_ = false;
    audioRetained_ = false;
    watchKeyedState();
    rebuildLinkPreview();
    afterFrame([this, oldKey, oldSlug, oldDraft, wasEditing, wasRecording,
                previousFields = std::move(previousFields), previousType] {
        // The clip stays the leaving conversation's draft, so it is uploaded as one of its
        // files.
        if (wasRecording) {
            finalizeRecordingFor(oldKey, previousFields, previousType);
        }
        // Saved before the restore below empties the text, and under the slug that was left.
        saveDraftFor(oldSlug, oldDraft);
        if (wasEditing) {
            // The edit is ended before the restore, since restoreDraftFor() does nothing while a
            // message is being edited.
            dropEditState();
            clearEditGuard();
        }
        restoreDraftFor(params_.slug);
    });
}

// ---- Drafts ----

QString MessageInputWidget::draftTextNow() const {
    // Text being sent is no draft, even when the host lets the composer go while taking it.
    if (sending_ || editingMessageId_ || activeTrimmedText().isEmpty()) {
        // Blank text counts as no draft: a field holding two spaces gives an empty result.
        return {};
    }
    return extractRawText();
}

// Takes the slug as an argument because changeSlug() calls it when params_ already names the next
// conversation.
void MessageInputWidget::saveDraftFor(const QString& slug, const QString& text) {
    if (container_.isDisposed()) {
        return;
    }
    container_.read(chatDraftProvider)
        .saveText(QString::fromLatin1(ComposerKey::desktopScope), slug, text);
}

void MessageInputWidget::restoreDraftFor(const QString& slug) {
    if (editingMessageId_ || container_.isDisposed()) {
        return;
    }
    // Cleared even when there is no draft to follow, or the text of the conversation just left
    // would stay in the field.
    clearTextControllers();
    const std::optional<QString> draft =
        container_.read(chatDraftProvider)
            .textFor(QString::fromLatin1(ComposerKey::desktopScope), slug);
    if (draft && !draft->isEmpty()) {
        seedContentFromRaw(*draft, false);
    }
}

// ---- Typing ----

void MessageInputWidget::sendTypingIfNeeded() {
    // Text that code seeds, such as a restored draft, is not typing and must not be announced to
    // the others.
    if (!params_.sendsTyping || !conversationRepository_ || isSeeding_) {
        return;
    }
    if (activeTrimmedText().isEmpty()) {
        return;
    }
    // While the timer runs, further keystrokes send nothing, so a steady typist causes at most one
    // signal per interval.
    if (typingTimer_ && time_.isActive(typingTimer_)) {
        return;
    }
    typingSent_ = true;
    // The timer has nothing to do when it ends; it is just the clock that the check above asks.
    typingTimer_ = time_.singleShot(kTypingIntervalMs, this, [] {});
    QCoro::Task<Result<void>> sending =
        conversationRepository_->sendTyping(true, params_.slug, currentUserId_);
}

// Needs the slug from its caller, as the stop must reach the conversation in which typing was
// announced. Cancelling the timer lets the next keystroke announce typing again without waiting
// for the interval.
void MessageInputWidget::sendTypingStop(const QString& slug) {
    if (typingTimer_) {
        time_.cancel(typingTimer_);
        typingTimer_ = 0;
    }
    // A stop goes out only after a start, and once: the flag is cleared before sending, so a
    // second call, for example after sending and then closing, is silent.
    if (!typingSent_) {
        return;
    }
    typingSent_ = false;
    if (conversationRepository_) {
        QCoro::Task<Result<void>> sending =
            conversationRepository_->sendTyping(false, slug, currentUserId_);
    }
}

// ---- Sending and clearing ----

void MessageInputWidget::sendMessage() {
    if (isRecording_) {
        return;
    }
    const QString content = extractRawText();
    const ComposerKey key = composerKey();
    const AttachmentUploadState& queue =
        container_.read(attachmentUploadNotifierProvider(AttachmentUploadKey{key.scope, key.slug}))
            .state();
    // A finished clip is something to send even when there is neither text nor a file.
    const bool hasRecording =
        container_.exists(audioRecorderNotifierProvider(key)) &&
        container_.read(audioRecorderNotifierProvider(key)).state().recordedPath.has_value();
    if (content.isEmpty() && queue.files.isEmpty() && !hasRecording) {
        return;
    }
    if (editingMessageId_) {
        if (content.trimmed().isEmpty()) {
            return;
        }
        // The baseline is compared with trimmed text, so "hi" edited to "hi " counts as unchanged.
        // A missing baseline counts as unchanged too; then only queued files let the edit through.
        const bool unchanged = !editBaseline_ || content.trimmed() == *editBaseline_;
        if (unchanged && queue.files.isEmpty()) {
            return;
        }
    }
    sendTypingStop(params_.slug);
    // Anything with a file or a clip takes the other route, with the text passed along; the code
    // below handles text alone.
    if (!queue.files.isEmpty() || hasRecording) {
        sendWithAttachments(content);
        return;
    }
    MessageInputSend send;
    send.text = content;
    send.messageType = MessageType::text;
    // The host may end the edit, or the page, while it takes the message; it may also build
    // a new composer over the same rich text then (the assistant's greeting becoming its
    // list), which must not show the sent text again.
    const QPointer<MessageInputWidget> self(this);
    // The text was already copied into the send record, so the document can be emptied before the
    // host gets the message.
    if (boundController_) {
        deletingRichMention_ = true;
        boundController_->setDocument(RichTextDocument());
        deletingRichMention_ = false;
    }
    // Makes draftTextNow() return nothing while the host runs. If the host deletes the composer in
    // onSend, the destructor would otherwise save the text just sent as a draft.
    sending_ = true;
    if (params_.onSend) {
        params_.onSend(std::move(send));
    }
    // Null when onSend deleted the composer; from then on no member may be touched.
    if (self) {
        sending_ = false;
        clearInputs();
    }
}

// Empties both text controllers and everything derived from their text, since known mentions or
// misspelled ranges kept from the old text would be applied to the next one. Queued files, clips
// and the stored draft stay, which is why restoreDraftFor() can use it.
void MessageInputWidget::clearTextControllers() {
    textController_->clear();
    if (boundController_) {
        deletingRichMention_ = true;
        boundController_->setDocument(RichTextDocument());
        deletingRichMention_ = false;
    }
    lastRichTextLength_ = 0;
    knownUserMentions_.clear();
    knownKeywordMentions_.clear();
    misspelledRanges_.clear();
    closeSpellSuggestion();
    hasText_ = false;
    setExpanded(false);
}

// The full reset after a send: beyond the text it drops the expiry, link preview, queued files,
// clip and stored draft of the current slug. With the container disposed, just the widget's own
// part is done.
void MessageInputWidget::clearInputs() {
    clearTextControllers();
    expiry_ = MessageExpiry();
    if (container_.isDisposed()) {
        return;
    }
    const ComposerKey key = composerKey();
    container_.read(composeLinkPreviewProvider(key)).clear();
    container_.read(attachmentUploadNotifierProvider(AttachmentUploadKey{key.scope, key.slug}))
        .clear();
    if (container_.exists(audioRecorderNotifierProvider(key))) {
        QCoro::Task<void> removing =
            container_.read(audioRecorderNotifierProvider(key)).removeRecording();
    }
    container_.read(chatDraftProvider).clearAll(key.slug);
    refreshControls();
}

// ---- Watched state of the composer key ----

void MessageInputWidget::watchKeyedState() {
    // Adds listeners without removing any, so callers clear keyed_ first; otherwise a change would
    // be handled twice, or one of the old key would still arrive.
    const ComposerKey key = composerKey();
    const AttachmentUploadKey uploadKey{key.scope, key.slug};
    keyed_.push_back(container_.listen(attachmentUploadNotifierProvider(uploadKey),
                                       [this] { onAttachmentsChanged(); }));
    keyed_.push_back(
        container_.listen(audioRecorderNotifierProvider(key), [this] { onRecorderChanged(); }));
    // No reaction is needed here; listening keeps the preview state of this key in use as long as
    // the composer shows it.
    keyed_.push_back(container_.listen(composeLinkPreviewProvider(key), [] {}));
    keyed_.push_back(
        container_.listen(spellSuggestionNotifierProvider(key), [this] { refreshPickers(); }));
    if (params_.enableMentions) {
        watchPickers();
    }
    // Message list, confidentiality and image handoff belong to a conversation, so a composer
    // without a slug does not watch them.
    if (!key.slug.isEmpty()) {
        keyed_.push_back(
            container_.listen(messageListProvider(key.slug), [this] { onMessageListChanged(); }));
        // The spotlight locks come and go with the conversation's confidentiality.
        keyed_.push_back(container_.listen(isConversationConfidentialProvider(key.slug),
                                           [this] { refreshControls(); }));
        // An image the viewer of this conversation handed over for editing: taken at once,
        // then into the editor with its tools open while a slot is free.
        keyed_.push_back(container_.listen(composerImageHandoffProvider(key.slug), [this, key] {
            ComposerImageHandoffNotifier& handoff =
                container_.read(composerImageHandoffProvider(key.slug));
            const std::optional<QList<ImageEditItem>> images = handoff.state();
            if (!images || images->isEmpty()) {
                return;
            }
            // The images were copied out above, so acknowledging does not take them from this
            // step. If no slot is free they are gone after the message, not kept for later.
            handoff.acknowledge();
            if (freeSlots() == 0) {
                const AppLocalizations& texts = AppLocalizations::orEnglish(this);
                showAttachmentError(texts.conversationTexts().composer_max_images().arg(
                    params_.attachmentPolicy.effectiveMaxFiles()));
                return;
            }
            previewAndAttachImages(*images, true);
        }));
    }
    // Only failures that happen from now on are told.
    const std::optional<AudioRecorderFailure>& failure =
        container_.read(audioRecorderNotifierProvider(key)).state().failure;
    // Must be set before onRecorderChanged() below. A failure numbered 4 that is already in the
    // state is noted as shown, and the next one, with another number, gets its toast.
    shownRecorderFailure_ = failure ? std::optional<int>(failure->seq) : std::nullopt;
    // Run once by hand so that the retain marks, the recording flag and the controls fit this key
    // now, without waiting for a change.
    onAttachmentsChanged();
    onRecorderChanged();
    refreshPickers();
}

void MessageInputWidget::onAttachmentsChanged() {
    const ComposerKey key = composerKey();
    const bool queued =
        !container_.read(attachmentUploadNotifierProvider(AttachmentUploadKey{key.scope, key.slug}))
             .state()
             .files.isEmpty();
    // Acts only when the queue turns empty or stops being empty: the first file sets the mark, a
    // second changes nothing, and removing the last one releases it. Marks and releases thus stay
    // paired.
    if (queued != attachmentsRetained_) {
        attachmentsRetained_ = queued;
        ChatDraftNotifier& drafts = container_.read(chatDraftProvider);
        if (queued) {
            drafts.retainAttachments(key);
        } else {
            drafts.releaseAttachments(key);
        }
    }
    refreshControls();
}

void MessageInputWidget::onRecorderChanged() {
    const ComposerKey key = composerKey();
    const AudioRecorderState& recorder =
        container_.read(audioRecorderNotifierProvider(key)).state();
    // A recorder back at idle still counts as busy while it holds a finished clip, so the clip is
    // retained until it is removed.
    const bool busy = recorder.status != AudioRecorderStatus::idle || recorder.recordedPath;
    if (busy != audioRetained_) {
        audioRetained_ = busy;
        ChatDraftNotifier& drafts = container_.read(chatDraftProvider);
        if (busy) {
            drafts.retainAudio(key);
        } else {
            drafts.releaseAudio(key);
        }
    }
    // Narrower than busy: it is true just while sound is being taken, which is what blocks
    // sendMessage() and makes a closing composer finish the clip.
    isRecording_ = recorder.status == AudioRecorderStatus::recording;
    // The recorder's state can change again with the same failure still in it; comparing the
    // number shows the toast once per failure.
    if (recorder.failure && recorder.failure->seq != shownRecorderFailure_) {
        shownRecorderFailure_ = recorder.failure->seq;
        AppToast::Options options;
        options.isError = true;
        AppToast::show(AudioRecorderFailureMessage::localizedMessage(
                           *recorder.failure, AppLocalizations::orEnglish(this)),
                       options);
    }
    refreshControls();
}

// ---- Voice clips ----

void MessageInputWidget::startRecording() {
    // The picker is closed and the field gives up the focus before recording starts, so keys no
    // longer go into the text.
    if (showEmojiPicker_) {
        toggleEmojiPicker();
    }
    field_->clearFocus();
    QCoro::Task<void> starting =
        container_.read(audioRecorderNotifierProvider(composerKey())).start();
    Q_UNUSED(starting);
}

void MessageInputWidget::stopRecording() {
    QCoro::Task<void> stopping = container_.read(audioRecorderNotifierProvider(composerKey()))
                                     .stop(uploadFields(), params_.uploadType);
    Q_UNUSED(stopping);
}

void MessageInputWidget::cancelRecording() {
    QCoro::Task<void> removing =
        container_.read(audioRecorderNotifierProvider(composerKey())).removeRecording();
    Q_UNUSED(removing);
}

// Stops and uploads a running clip for a conversation that is being left or a composer that is
// closing. Key, fields and type come from the caller, because params_ may already describe the
// next conversation.
void MessageInputWidget::finalizeRecordingFor(const ComposerKey& key,
                                              std::optional<QJsonObject> fields,
                                              FileUploadType type) {
    if (!container_.exists(audioRecorderNotifierProvider(key))) {
        return;
    }
    AudioRecorderNotifier& recorder = container_.read(audioRecorderNotifierProvider(key));
    // A clip that is already finished needs no stop; it is kept by the mark onRecorderChanged()
    // has set.
    if (recorder.state().status != AudioRecorderStatus::recording) {
        return;
    }
    // The draft store keeps the recorder (and its clip) once no composer watches it.
    container_.read(chatDraftProvider).retainAudio(key);
    // Comes after the mark, since stopping goes on in the background while the composer that asked
    // for it may already be gone.
    QCoro::Task<void> stopping = recorder.stop(std::move(fields), type);
    Q_UNUSED(stopping);
}

// The composer's content: extraction, loading, the change listeners and edit mode.
#include "features/conversation/presentation/offered/message_input_widget.h"

#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/providers/compose_link_preview_notifier.h"
#include "features/conversation/presentation/providers/message_state.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"

#include "framework/state/provider_container.h"

#include <QPointer>

#include <algorithm>

// ---- Content ----

QString MessageInputWidget::richPlainText() const {
    // With no bound controller the result is an empty string, which a caller can't tell apart from
    // a blank document.
    if (!boundController_) {
        return {};
    }
    QString text = boundController_->plainText();
    // Drops a single trailing line feed: "Hi\n" gives "Hi", but "Hi\n\n" gives "Hi\n". The cut is
    // at the end, so offsets into the result still match the controller's offsets.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

QString MessageInputWidget::activeTrimmedText() const {
    if (isExpanded_) {
        return richPlainText().trimmed();
    }
    return textController_->text().trimmed();
}

QString MessageInputWidget::extractRawText() const {
    QString text;
    if (isExpanded_ && boundController_) {
        // A document of nothing but blanks must yield an empty string. Encoding its operations
        // would give non-empty text and make a blank composer look filled.
        if (!richPlainText().trimmed().isEmpty()) {
            text = ComposerContent::encodeRichOps(boundController_->document().operations(),
                                                  params_.plainTextOnly);
        }
    } else {
        text = textController_->text().trimmed();
    }
    // The order matters: placeholders are expanded first, then user mentions are substituted, and
    // the keyword pass works on the text that the user pass produced.
    text = textController_->expandMentionPlaceholders(text);
    text = ComposerContent::substituteTokens(mentionsWrittenIn(knownUserMentions_, text, u'@'),
                                             text, QLatin1Char('@'));
    return ComposerContent::substituteTokens(mentionsWrittenIn(knownKeywordMentions_, text, u'#'),
                                             text, QLatin1Char('#'));
}

QList<ComposerContent::KnownMention>
MessageInputWidget::mentionsWrittenIn(const QList<ComposerContent::KnownMention>& known,
                                      const QString& text, char16_t sigil) {
    // The extraction runs on every keystroke (the edit-dirty test): names that are not
    // written anywhere in the text cannot be substituted, so the rich form is not decoded
    // and encoded again for nothing. A name JSON would escape is kept: the encoded text
    // does not show it as typed.
    QList<ComposerContent::KnownMention> written;
    if (known.isEmpty()) {
        return written;
    }
    // Where the sigils are is read once, not once per name.
    QList<qsizetype> afterSigils;
    // Collects the position just after each sigil: "@Ann @Bo" gives 1 and 6.
    for (qsizetype at = text.indexOf(QChar(sigil)); at >= 0;
         at = text.indexOf(QChar(sigil), at + 1)) {
        afterSigils.append(at + 1);
    }
    const QStringView view(text);
    for (const ComposerContent::KnownMention& mention : known) {
        const bool escaped = std::any_of(mention.name.cbegin(), mention.name.cend(), [](QChar c) {
            return c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20;
        });
        const bool found =
            escaped || std::any_of(afterSigils.cbegin(), afterSigils.cend(), [&](qsizetype from) {
                // This is a prefix test, so "@Anna" also keeps a known "Ann". Keeping one name too
                // many costs some work, while dropping a written one would lose its mention.
                return view.mid(from).startsWith(mention.name);
            });
        if (found) {
            written.append(mention);
        }
    }
    return written;
}

void MessageInputWidget::seedContentFromRaw(const QString& raw, bool focus) {
    // The names are collected before anything is loaded, because extractRawText needs them to turn
    // the loaded text back into its raw form.
    ComposerContent::collectKnownMentions(raw, knownUserMentions_, knownKeywordMentions_);
    isSeeding_ = true;
    bool loaded = false;
    // The bracket is just a cheap first test. Text that starts with one but doesn't decode, or
    // decodes to an empty document, leaves loaded false and goes to the small field as it stands.
    if (raw.startsWith(QLatin1Char('[')) && boundController_) {
        if (const std::optional<QJsonArray> ops = QuillDeltaParser::tryDecodeDelta(raw)) {
            const RichTextDocument document =
                QuillDeltaParser::documentFromOps(mentionTokensToEmbeds(*ops));
            // Operations that build nothing leave the empty document.
            if (!document.isEmpty()) {
                // In a composer that is already expanded, loading a shorter document would look to
                // onQuillChanged like a deletion and could remove a mention. The flag prevents
                // that.
                deletingRichMention_ = true;
                boundController_->setDocument(document);
                deletingRichMention_ = false;
                // The length is set by hand so that the next keystroke is compared with the loaded
                // text and not with what stood there before.
                lastRichTextLength_ = richPlainText().size();
                isExpanded_ = true;
                hasText_ = !richPlainText().trimmed().isEmpty();
                loaded = true;
                if (focus && editor_) {
                    editor_->editor()->setFocus();
                }
            }
        }
    }
    if (!loaded) {
        textController_->seedFromRaw(raw);
        isExpanded_ = false;
        hasText_ = !textController_->text().trimmed().isEmpty();
    }
    isSeeding_ = false;
    refreshControls();
    if (!loaded) {
        updateExpandIconVisibility();
    }
}

// ---- Change listeners ----

void MessageInputWidget::onSmallInputChanged() {
    if (isExpanded_) {
        return;
    }
    const bool has = !textController_->text().trimmed().isEmpty();
    // The controls depend on blank or not blank here, so going from "a" to "ab" refreshes nothing.
    if (has != hasText_) {
        hasText_ = has;
        refreshControls();
    }
    updateExpandIconVisibility();
    handleMentionFromTextField();
    if (!container_.isDisposed()) {
        container_.read(composeLinkPreviewProvider(composerKey()))
            .onTextChanged(textController_->text());
    }
    recomputeEditDirty();
    sendTypingIfNeeded();
    scheduleSpellCheck();
    // An open suggestion holds the word's offsets in the old text, so it closes at once, while the
    // new check waits for its timer.
    closeSpellSuggestion();
}

void MessageInputWidget::onQuillChanged() {
    if (!isExpanded_ || !boundController_) {
        return;
    }
    const QString plain = richPlainText();
    const bool has = !plain.trimmed().isEmpty();
    if (has != hasText_) {
        hasText_ = has;
        refreshControls();
    }
    handleMentionFromQuill();
    // Going from "Hi @Ann" to "Hi @An" shortens the text from 7 to 6 and starts the whole-mention
    // deletion. Growing text, and changes made under the flag, skip it.
    if (plain.size() < lastRichTextLength_ && !deletingRichMention_) {
        tryAtomicDeleteQuillMention();
    }
    // Read again instead of using plain, since the mention deletion above may have shortened the
    // text further.
    lastRichTextLength_ = richPlainText().size();
    if (!container_.isDisposed()) {
        container_.read(composeLinkPreviewProvider(composerKey())).onTextChanged(plain.trimmed());
    }
    recomputeEditDirty();
    sendTypingIfNeeded();
}

// ---- Edit mode ----

void MessageInputWidget::loadContentForEdit(const ChatMessage& message) {
    editingMessageId_ = message.id;
    // A baseline of an earlier edit must not judge the loading below.
    editBaseline_.reset();
    // Registered before the content is there, so the save hook also exists while the full text is
    // still awaited.
    registerEditSave();
    // The shortened content is not put into the editor. onMessageListChanged finishes the loading
    // once the list holds the full message.
    if (message.seeMore) {
        awaitingFullText_ = true;
        return;
    }
    awaitingFullText_ = false;
    seedContentFromRaw(message.content, true);
    // The rich path has already taken the focus inside seedContentFromRaw, so this serves the
    // small field.
    if (!isExpanded_) {
        field_->setFocus();
    }
    captureEditBaseline();
}

void MessageInputWidget::onMessageListChanged() {
    if (!awaitingFullText_ || !editingMessageId_ || params_.slug.isEmpty()) {
        return;
    }
    const MessageState& state = container_.read(messageListProvider(params_.slug)).state();
    const qsizetype at = state.messages.indexOfId(*editingMessageId_);
    // A message that is absent or still shortened leaves awaitingFullText_ set, so the next list
    // change tries again.
    if (at < 0 || state.messages.at(at).seeMore) {
        return;
    }
    // Once cleared, later list changes return early and can't overwrite what the user has typed
    // since.
    awaitingFullText_ = false;
    seedContentFromRaw(state.messages.at(at).content, true);
    captureEditBaseline();
}

void MessageInputWidget::captureEditBaseline() {
    // The baseline goes through the same extraction as the later comparison, and so must be taken
    // after seeding. Comparing with the message's own content could report mere encoding
    // differences as edits.
    editBaseline_ = extractRawText().trimmed();
    editDirty_ = false;
    publishEditDirty(false);
    refreshControls();
}

void MessageInputWidget::recomputeEditDirty() {
    if (!editingMessageId_) {
        return;
    }
    // Without a baseline nothing counts as dirty. Typing a letter and removing it again brings the
    // state back to false.
    const bool dirty = editBaseline_ && extractRawText().trimmed() != *editBaseline_;
    if (dirty == editDirty_) {
        return;
    }
    editDirty_ = dirty;
    refreshControls();
    publishEditDirty(dirty);
}

void MessageInputWidget::publishEditDirty(bool value) {
    if (container_.isDisposed()) {
        return;
    }
    auto& dirty = container_.read(editDirtyProvider);
    if (dirty.state() != value) {
        dirty.set(value);
    }
}

void MessageInputWidget::registerEditSave() {
    if (container_.isDisposed()) {
        return;
    }
    // The hook holds a QPointer, so it neither owns the composer nor dangles after it. The token
    // lets releaseEditGuard recognize its own hook.
    container_.read(messageEditSaveProvider)
        .set(MessageEditSave(EditSaveHook{QPointer<MessageInputWidget>(this), editSaveToken_}));
}

void MessageInputWidget::clearInputsForEdit() {
    // The exchange resets the flag, so one request to skip swallows exactly one clear.
    if (std::exchange(skipNextEditClear_, false)) {
        return;
    }
    // The inputs are cleared first: their change listeners may still mark the edit dirty, and the
    // two calls below then reset both the local and the published state.
    clearInputs();
    dropEditState();
    clearEditGuard();
    if (isExpanded_) {
        setExpanded(false);
    }
}

void MessageInputWidget::dropEditState() {
    editingMessageId_.reset();
    awaitingFullText_ = false;
    editBaseline_.reset();
    editDirty_ = false;
    refreshControls();
}

void MessageInputWidget::clearEditGuard() {
    if (container_.isDisposed()) {
        return;
    }
    publishEditDirty(false);
    // Removes whichever hook is registered, unlike releaseEditGuard, which checks the token first.
    container_.read(messageEditSaveProvider).set(std::nullopt);
}

void MessageInputWidget::releaseEditGuard() {
    if (container_.isDisposed()) {
        return;
    }
    auto& save = container_.read(messageEditSaveProvider);
    const std::optional<MessageEditSave>& hook = save.state();
    // Null when no hook is set or when the stored callable is of another type.
    const auto* ours = hook ? hook->target<EditSaveHook>() : nullptr;
    // A hook another composer registered meanwhile stays.
    if (!ours || ours->token != editSaveToken_) {
        return;
    }
    // From here on ours must not be read, as it points into the hook that this call replaces.
    save.set(std::nullopt);
    publishEditDirty(false);
}

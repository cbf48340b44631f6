// The composer's keys, pasting, whole-mention deletion, the mention pickers and spelling.
#include "features/conversation/presentation/offered/message_input_widget.h"

#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/providers/spell_suggestion_notifier.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "shared/delta/mention_embed.h"
#include "utils/spell/spell_checker_provider.h"

#include "framework/state/provider_container.h"

#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace {

// Bounds the backward search in tryAtomicDeleteQuillMention: with the caret at 100 it looks at
// positions 99 down to 40.
constexpr int kComposerMentionWalkLimit = 60;

MentionPickerKey composerKeyPickerKey(const ComposerKey& key) {
    return MentionPickerKey{key.scope, key.slug};
}

template <class State> bool composerPickerHasSuggestions(const State& state) {
    // An open picker with an empty list doesn't count, so the arrows and Return keep their usual
    // meaning while nothing matches.
    return state.isOpen && !state.filtered.isEmpty();
}

} // namespace

void MessageInputWidget::watchPickers() {
    const MentionPickerKey key = composerKeyPickerKey(composerKey());
    keyed_.push_back(
        container_.listen(mentionInputNotifierProvider(key), [this] { refreshPickers(); }));
    if (params_.enableKeywordMentions) {
        keyed_.push_back(container_.listen(keywordMentionInputNotifierProvider(key),
                                           [this] { refreshPickers(); }));
    }
}

// ---- Keys ----

bool MessageInputWidget::handleTextFieldKey(QKeyEvent* event) {
    // True means the key was dealt with here. In the expanded editor the keys go through
    // handleQuillKeyEvent instead.
    if (event->type() != QEvent::KeyPress || isExpanded_) {
        return false;
    }
    const ComposerKey key = composerKey();
    const MentionPickerKey pickerKey = composerKeyPickerKey(key);
    const bool pickersOn = params_.enableMentions;
    const bool keywordsOn = pickersOn && params_.enableKeywordMentions;
    // Asking exists first means that a key press reads a picker only where one has already been
    // created. A null pointer then simply counts as having no suggestions.
    MentionInputNotifier* members =
        pickersOn && container_.exists(mentionInputNotifierProvider(pickerKey))
            ? &container_.read(mentionInputNotifierProvider(pickerKey))
            : nullptr;
    KeywordMentionInputNotifier* keywords =
        keywordsOn && container_.exists(keywordMentionInputNotifierProvider(pickerKey))
            ? &container_.read(keywordMentionInputNotifierProvider(pickerKey))
            : nullptr;
    const bool memberSuggests = members && composerPickerHasSuggestions(members->state());
    const bool keywordSuggests = keywords && composerPickerHasSuggestions(keywords->state());
    const Qt::KeyboardModifiers mods = event->modifiers();

    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (!memberSuggests && !keywordSuggests) {
            return false;
        }
        const bool down = event->key() == Qt::Key_Down;
        // While this is set, handleMentionFromTextField returns early, so a change reported in the
        // same frame can't run the query again in the middle of a selection move. It is cleared
        // after the frame.
        navigatingPicker_ = true;
        // When both pickers have suggestions the member picker gets the key, the same precedence
        // as for Return below.
        if (memberSuggests) {
            down ? members->selectNext() : members->selectPrevious();
        } else {
            down ? keywords->selectNext() : keywords->selectPrevious();
        }
        afterFrame([this] { navigatingPicker_ = false; });
        return true;
    }
    case Qt::Key_V:
        if (mods & (Qt::ControlModifier | Qt::MetaModifier)) {
            // The paste goes on after this function returns, as dropping a QCoro task doesn't
            // cancel it. The key therefore counts as handled even if the clipboard turns out to
            // hold nothing usable.
            QCoro::Task<void> pasting = pasteIntoSmallInput();
            return true;
        }
        return false;
    case Qt::Key_Backspace:
        // False, when the caret touches no known mention, leaves the ordinary one-character
        // deletion to the field.
        return tryAtomicDeleteTextFieldMention();
    case Qt::Key_Return:
        // The order decides: an open suggestion is taken before Shift is looked at, so
        // Shift+Return picks a mention while a picker has matches and inserts a line break
        // otherwise.
        if (memberSuggests) {
            const auto& state = members->state();
            onMentionSelected(state.filtered.at(state.selectedIndex));
        } else if (keywordSuggests) {
            const auto& state = keywords->state();
            onKeywordMentionSelected(state.filtered.at(state.selectedIndex));
        } else if (mods & Qt::ShiftModifier) {
            insertNewLine();
        } else {
            sendMessage();
        }
        return true;
    default:
        return false;
    }
}

bool MessageInputWidget::handleQuillKeyEvent(QKeyEvent* event) {
    // Paste is the one key intercepted here. Backspace runs normally in the rich editor, and
    // onQuillChanged then notices the shorter text and completes the deletion of a mention.
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_V &&
        (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QCoro::Task<void> pasting = pasteIntoQuill();
        return true;
    }
    return false;
}

// ---- Paste and inserted text ----

QCoro::Task<void> MessageInputWidget::pasteIntoSmallInput() {
    // The widget can be destroyed while the coroutine is suspended, so its survival is tracked
    // from before the wait.
    const QPointer<MessageInputWidget> self(this);
    // The image and the text are read together; the image wins.
    QCoro::Task<bool> image = handlePasteImage();
    // Read before the wait, so the text is what the clipboard held when the key was pressed, even
    // if handling the image takes a while.
    const QString text = readClipboardText ? readClipboardText() : QString();
    const bool taken = co_await image;
    // self is tested first, because after the wait no member may be touched if the widget is gone.
    if (!self || taken || text.isEmpty()) {
        co_return;
    }
    insertTextAtCaret(text);
}

QCoro::Task<void> MessageInputWidget::pasteIntoQuill() {
    const QPointer<MessageInputWidget> self(this);
    QCoro::Task<bool> image = handlePasteImage();
    const QString text = readClipboardText ? readClipboardText() : QString();
    const bool taken = co_await image;
    // The same rules as in pasteIntoSmallInput: a destroyed widget, a pasted image or empty text
    // ends it here.
    if (!self || taken || text.isEmpty()) {
        co_return;
    }
    insertTextIntoQuill(text);
}

void MessageInputWidget::insertTextAtCaret(const QString& text) {
    const TextEditingValue& value = textController_->value();
    // A selection made backwards has its base after its extent, so the two are sorted first. With
    // "Hello world", base 11 and extent 6, pasting "Qt" replaces 6 to 11 and gives "Hello Qt" with
    // the caret at 8.
    qsizetype start = std::min(value.selectionBase, value.selectionExtent);
    qsizetype end = std::max(value.selectionBase, value.selectionExtent);
    // A negative offset means there is no selection, and the text is then appended.
    if (start < 0 || end < 0) {
        start = end = value.text.size();
    }
    start = std::min(start, value.text.size());
    end = std::min(end, value.text.size());
    TextEditingValue next;
    next.text = value.text.left(start) + text + value.text.mid(end);
    next.selectionBase = next.selectionExtent = start + text.size();
    // The controller drops placeholder characters the paste brought in.
    textController_->setValue(std::move(next));
}

void MessageInputWidget::insertTextIntoQuill(const QString& text) {
    if (!boundController_) {
        return;
    }
    const int base = boundController_->selectionStart();
    const bool valid = boundController_->hasBeenSelected() && base >= 0;
    // Without a usable selection the text goes in before the final line feed: "Hi\n" has length 3,
    // so it is inserted at 2.
    const int start = valid ? base : boundController_->length() - 1;
    const int length = valid ? boundController_->selectionEnd() - base : 0;
    // A selected range is replaced, and the last argument places the caret behind the inserted
    // text.
    boundController_->replaceText(start, length, text, start + int(text.size()));
}

void MessageInputWidget::insertEmoji(const QString& emoji) {
    if (isExpanded_ && boundController_) {
        // The last valid insertion point, kept at 0 or above for a document that reports no
        // length. For "Hi\n" it is 2, so a base of 2 is used as it is and a base of 3 falls back
        // to 2.
        const int last = std::max(0, boundController_->length() - 1);
        const int base = boundController_->selectionStart();
        // Outside the document: at the end, before its final line feed.
        const bool inside = base >= 0 && base <= last;
        const int start = inside ? base : last;
        const int length = inside ? std::max(0, boundController_->selectionEnd() - base) : 0;
        boundController_->replaceText(start, length, emoji, start + int(emoji.size()));
        return;
    }
    const TextEditingValue& value = textController_->value();
    const qsizetype size = value.text.size();
    // A missing selection counts as the start of the text.
    const qsizetype start =
        std::clamp<qsizetype>(std::min(value.selectionBase, value.selectionExtent), 0, size);
    // Both ends are clamped, so offsets of -1 become 0 and 0 and the emoji lands in front.
    // insertTextAtCaret appends in that case.
    const qsizetype end =
        std::clamp<qsizetype>(std::max(value.selectionBase, value.selectionExtent), 0, size);
    TextEditingValue next;
    next.text = value.text.left(start) + emoji + value.text.mid(end);
    next.selectionBase = next.selectionExtent = start + emoji.size();
    textController_->setValue(std::move(next));
}

void MessageInputWidget::insertNewLine() {
    insertTextAtCaret(QStringLiteral("\n"));
}

// ---- Whole-mention deletion ----

bool MessageInputWidget::tryAtomicDeleteTextFieldMention() {
    const QString text = textController_->text();
    const int caret = textController_->selectionBase();
    // At position 0 nothing stands before the caret, and a negative value means that there is
    // none.
    if (caret < 1) {
        return false;
    }
    // Returns the first hit in the order of the known list, then by position in the text. The
    // range is half open: the first offset is removed, the second is kept.
    const auto rangeFor = [&](const QList<ComposerContent::KnownMention>& known,
                              QChar sigil) -> std::optional<std::pair<int, int>> {
        for (const ComposerContent::KnownMention& mention : known) {
            const QString token = sigil + mention.name;
            for (qsizetype at = text.indexOf(token); at >= 0; at = text.indexOf(token, at + 1)) {
                const qsizetype end = at + token.size();
                // The caret must be inside the token or directly behind it. In "Hi @Ann there" the
                // token covers 3 to 7, so a caret at 7 matches, while one at 8, after the space,
                // deletes just that space.
                if (at < caret && end >= caret) {
                    // One following space goes too, so that no double space remains: in the
                    // example the range becomes 3 to 8 and the text "Hi there", with the caret at
                    // 3.
                    const qsizetype stop =
                        end < text.size() && text.at(end) == QLatin1Char(' ') ? end + 1 : end;
                    return std::make_pair(int(at), int(stop));
                }
            }
        }
        return std::nullopt;
    };
    std::optional<std::pair<int, int>> range = rangeFor(knownUserMentions_, QLatin1Char('@'));
    if (!range) {
        range = rangeFor(knownKeywordMentions_, QLatin1Char('#'));
    }
    if (!range) {
        return false;
    }
    TextEditingValue next;
    next.text = text.left(range->first) + text.mid(range->second);
    next.selectionBase = next.selectionExtent = range->first;
    textController_->setValue(std::move(next));
    return true;
}

void MessageInputWidget::tryAtomicDeleteQuillMention() {
    // Called from the change listener, and its own replaceText is a change as well. The flag stops
    // it from running inside itself.
    if (deletingRichMention_ || !boundController_) {
        return;
    }
    const QString text = richPlainText();
    const int caret = boundController_->selectionBase();
    // The caret is used as an index into the text without its final line feed, so positions beyond
    // that are refused, as is 0, which has nothing before it.
    if (caret <= 0 || caret > text.size()) {
        return;
    }
    int sigilAt = -1;
    for (int i = caret - 1, steps = 0; i >= 0 && steps < kComposerMentionWalkLimit; --i, ++steps) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('@') || c == QLatin1Char('#')) {
            sigilAt = i;
            break;
        }
        // A space or line feed met before a sigil ends the search, and the plain deletion stands.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\n')) {
            return;
        }
    }
    if (sigilAt < 0) {
        return;
    }
    const QChar sigil = text.at(sigilAt);
    // What is left of the mention between its sigil and the caret. After Backspace on "@Ann" this
    // is "@An", which the known name still starts with, so the remaining three characters are
    // removed too.
    const QString typed = text.mid(sigilAt, caret - sigilAt);
    const QList<ComposerContent::KnownMention>& known =
        sigil == QLatin1Char('@') ? knownUserMentions_ : knownKeywordMentions_;
    for (const ComposerContent::KnownMention& mention : known) {
        const QString full = sigil + mention.name;
        if (!full.startsWith(typed)) {
            continue;
        }
        int end = caret;
        const QString rest = full.mid(typed.size());
        // If the rest of the name still stands directly after the caret, it is removed as well.
        if (!rest.isEmpty() && text.mid(caret).startsWith(rest)) {
            end += int(rest.size());
        }
        if (end < text.size() && text.at(end) == QLatin1Char(' ')) {
            ++end;
        }
        // The change listener can run inside replaceText. Without the flag it would see the text
        // shrink and start another deletion.
        deletingRichMention_ = true;
        boundController_->replaceText(sigilAt, end - sigilAt, QString(), sigilAt);
        deletingRichMention_ = false;
        return;
    }
}

// ---- Mentions ----

void MessageInputWidget::handleMentionFromTextField() {
    // Besides the settings, this skips changes that arrive while an arrow key is moving the
    // picker's selection.
    if (!params_.enableMentions || navigatingPicker_ || container_.isDisposed()) {
        return;
    }
    const MentionPickerKey key = composerKeyPickerKey(composerKey());
    const QString& text = textController_->text();
    const int caret = textController_->selectionBase();
    // Both pickers get the same text and caret, and each works out for itself whether a mention is
    // being typed.
    container_.read(mentionInputNotifierProvider(key)).onTextChanged(text, caret);
    if (params_.enableKeywordMentions) {
        container_.read(keywordMentionInputNotifierProvider(key)).onTextChanged(text, caret);
    }
}

void MessageInputWidget::handleMentionFromQuill() {
    // There is no test for navigatingPicker_ here, since handleTextFieldKey moves the pickers just
    // for the small field.
    if (!params_.enableMentions || !boundController_ || container_.isDisposed()) {
        return;
    }
    const MentionPickerKey key = composerKeyPickerKey(composerKey());
    const QString text = richPlainText();
    const int caret = boundController_->selectionBase();
    container_.read(mentionInputNotifierProvider(key)).onTextChanged(text, caret);
    if (params_.enableKeywordMentions) {
        container_.read(keywordMentionInputNotifierProvider(key)).onTextChanged(text, caret);
    }
}

void MessageInputWidget::onMentionSelected(const MentionableUser& member) {
    const MentionPickerKey key = composerKeyPickerKey(composerKey());
    MentionInputNotifier& picker = container_.read(mentionInputNotifierProvider(key));
    // The trigger and the query length are passed as plain numbers, so changes to the picker
    // during the insertion don't affect them. Of the two callbacks one runs, depending on which
    // editor is active.
    const bool inserted = insertChosenMention(
        picker.state().triggerIndex, int(picker.state().query.size()),
        [&] {
            return MentionEmbed::fromMention(member.id, member.name, member.profile)
                .toEmbedObject();
        },
        [&](int queryLength, int trigger) {
            textController_->insertMentionAt(queryLength, trigger, member);
        });
    // Closing comes after the insertion, because member may refer to an entry of the picker's own
    // list. If nothing was inserted, the picker and the focus stay as they are.
    if (inserted) {
        picker.close();
        refocusActiveEditor();
    }
}

void MessageInputWidget::onKeywordMentionSelected(const MentionableKeyword& keyword) {
    const MentionPickerKey key = composerKeyPickerKey(composerKey());
    KeywordMentionInputNotifier& picker = container_.read(keywordMentionInputNotifierProvider(key));
    // Works like onMentionSelected, with the keyword's embed for the expanded editor and its id
    // and name for the field.
    const bool inserted = insertChosenMention(
        picker.state().triggerIndex, int(picker.state().query.size()),
        [&] { return KeywordMentionEmbed::fromKeyword(keyword.id, keyword.name).toEmbedObject(); },
        [&](int queryLength, int trigger) {
            textController_->insertKeywordAt(keyword.id, keyword.name, queryLength, trigger);
        });
    if (inserted) {
        picker.close();
        refocusActiveEditor();
    }
}

// The trigger and query typed so far become the chosen mention (an embed and a space in
// the expanded editor, a chip in the field); a picker that lost its trigger changes nothing.
bool MessageInputWidget::insertChosenMention(int trigger, int queryLength,
                                             const std::function<QJsonObject()>& embed,
                                             const std::function<void(int, int)>& intoField) {
    // A negative trigger has no place in the text to replace, and false tells the caller to leave
    // the picker open.
    if (trigger < 0) {
        return false;
    }
    if (isExpanded_ && boundController_) {
        // Replacing a sigil and query with one embed can shorten the text, which onQuillChanged
        // would otherwise take for a deletion.
        deletingRichMention_ = true;
        // The extra 1 covers the sigil. For "Hi @An" the trigger is 3 and the query length 2, so
        // three characters from 3 become the embed, the space goes in at 4 and the caret ends at
        // 5.
        boundController_->replaceWithEmbed(trigger, queryLength + 1, embed());
        boundController_->replaceText(trigger + 1, 0, QStringLiteral(" "), trigger + 2);
        deletingRichMention_ = false;
        // Sets the length for the text as it now stands, so that the next keystroke isn't compared
        // with an outdated one.
        lastRichTextLength_ = int(richPlainText().size());
    } else {
        intoField(queryLength, trigger);
    }
    return true;
}

// A click elsewhere (a suggestion, a message's Reply) took the focus; the user goes on
// typing in the editor that shows.
void MessageInputWidget::refocusActiveEditor() {
    if (isExpanded_ && editor_) {
        if (QWidget* surface = editor_->editor()) {
            surface->setFocus(Qt::OtherFocusReason);
        }
    } else if (field_) {
        field_->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Spelling ----

void MessageInputWidget::scheduleSpellCheck() {
    // Each change cancels the waiting check, so a run of fast typing leads to one check,
    // kSpellCheckDelayMs after the last change.
    if (spellCheckTimer_) {
        time_.cancel(spellCheckTimer_);
    }
    spellCheckTimer_ = time_.singleShot(kSpellCheckDelayMs, this, [this] {
        // Zero means that no check is pending. Resetting it here keeps later code from cancelling
        // a timer that has already fired.
        spellCheckTimer_ = 0;
        runSpellCheck();
    });
}

void MessageInputWidget::runSpellCheck() {
    if (isExpanded_ || container_.isDisposed()) {
        return;
    }
    const auto& checker = container_.read(spellCheckerProvider).state();
    const std::shared_ptr<const SpellChecker>* loaded = checker.valueOrNull();
    // There may be no checker value yet, or the value may be a null pointer. Either way the marks
    // stay as they are until a later check.
    if (!loaded || !*loaded) {
        return;
    }
    // The ranges are kept here as well as passed to the controller, since spellRangeAt looks them
    // up on a tap. Their offsets fit the text that was checked.
    misspelledRanges_ = (*loaded)->check(textController_->text());
    textController_->setMisspelledRanges(misspelledRanges_);
}

void MessageInputWidget::closeSpellSuggestion() {
    if (container_.isDisposed()) {
        return;
    }
    container_.read(spellSuggestionNotifierProvider(composerKey())).close();
}

std::optional<Misspelling> MessageInputWidget::spellRangeAt(int offset) const {
    for (const Misspelling& range : misspelledRanges_) {
        // The end counts as inside, so a caret directly behind the last letter still finds the
        // word: a range from 4 to 7 matches offsets 4 through 7.
        if (range.start <= offset && offset <= range.end) {
            return range;
        }
    }
    return std::nullopt;
}

void MessageInputWidget::handleFieldTapForSpellCheck() {
    // After the frame: the caret has moved to the tapped place by then.
    afterFrame([this] {
        if (container_.isDisposed()) {
            return;
        }
        SpellSuggestionNotifier& spell =
            container_.read(spellSuggestionNotifierProvider(composerKey()));
        const int base = textController_->selectionBase();
        const int extent = textController_->selectionExtent();
        // A tap must leave a plain caret. A selected range, or a caret outside the marked words,
        // closes the suggestion instead.
        if (base >= 0 && base == extent) {
            if (const std::optional<Misspelling> range = spellRangeAt(base)) {
                spell.openFor(int(range->start), int(range->end), range->word);
                return;
            }
        }
        spell.close();
    });
}

void MessageInputWidget::applySpellSuggestion(const QString& word) {
    if (container_.isDisposed()) {
        return;
    }
    SpellSuggestionNotifier& spell =
        container_.read(spellSuggestionNotifierProvider(composerKey()));
    const SpellSuggestionState state = spell.state();
    // Without a visible suggestion its word bounds mean nothing, so the text is left alone.
    if (!state.visible) {
        return;
    }
    const QString text = textController_->text();
    const int start = std::clamp(state.wordStart, 0, int(text.size()));
    const int end = std::clamp(state.wordEnd, start, int(text.size()));
    TextEditingValue next;
    next.text = text.left(start) + word + text.mid(end);
    next.selectionBase = next.selectionExtent = start + word.size();
    textController_->setValue(std::move(next));
    spell.close();
    // Setting the text can schedule a delayed check through onSmallInputChanged. It is cancelled
    // in favour of an immediate one, so the marks match the corrected text at once and the check
    // doesn't run twice.
    if (spellCheckTimer_) {
        time_.cancel(spellCheckTimer_);
        spellCheckTimer_ = 0;
    }
    runSpellCheck();
}

// What the composer shows: the one-line box with its action row or the expanded editor, the
// pickers inline (desktop) or floating (narrow), the heights and the send controls.
#include "features/conversation/presentation/offered/message_input_widget.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "core/audio/audio_recorder_state.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/conversation/presentation/providers/audio_recorder_notifier.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/providers/spell_suggestion_notifier.h"
#include "features/conversation/presentation/widgets/composer/compose_link_preview.h"
#include "features/conversation/presentation/widgets/composer/composer_voice_preview.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/conversation/presentation/widgets/composer/recording_input_bar.h"
#include "features/conversation/presentation/widgets/composer/spell_suggestion_overlay.h"
#include "features/conversation/presentation/widgets/composer/stop_button.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/theme/app_semantic_colors.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFont>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These constants are shared by the box, the picker columns and the corner buttons. The expand
// inset of 28 equals the 24-pixel button plus the 4-pixel margin used in placeCornerControls, so
// change those together.
constexpr QRgb kComposerBrandColor = 0xFF1D2AA6;
constexpr QRgb kComposerBoxBorderColor = 0xFF979DD6;
constexpr int kComposerPickerInset = 12;
constexpr int kComposerExpandIconInset = 28;
constexpr int kComposerNarrowReserve = 71 + 61;
constexpr int kComposerTrailingGap = 8;

// The one-line field's box: a rounded border around the field and the action row.
class ComposerInputBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(kComposerBoxBorderColor), 1));
        painter.setBrush(palette().base());
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole stroke
        // inside the widget. Without it the outer half of the border would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

InkIconButton* makeComposerIconButton(const QString& icon, QWidget* parent) {
    auto* button = new InkIconButton(icon, parent);
    button->setIconSize(20);
    button->setBoxSize(QSizeF(32, 32));
    button->setCircular(true);
    return button;
}

// Dimming is only visual; callers enable or disable the button separately. The opacity effect is
// created on first use and then reused, because setting a new one on each refresh would destroy
// and replace the old one.
void setComposerButtonDimmed(InkIconButton* button, bool dimmed) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(effect);
    }
    effect->setOpacity(dimmed ? MessageInputWidget::kDisabledSendOpacity : 1.0);
}

// True when the overlay already shows what the state holds. The selected index is part of the
// comparison, so moving the highlight counts as a difference even when the items are the same.
template <class T, class State>
bool sameComposerPickerRows(const MentionPickerOverlay<T>& overlay, const State& state) {
    return overlay.isLoading() == state.isLoading && overlay.error() == state.error &&
           overlay.selectedIndex() == state.selectedIndex && overlay.items() == state.filtered;
}

// The member and the keyword picker both use this key, so one composer finds both of its notifiers
// by the same scope and slug.
MentionPickerKey composerPickerKey(const ComposerKey& key) {
    return MentionPickerKey{key.scope, key.slug};
}

} // namespace

// ---- Pure rules ----

namespace {

// Counts the wrapped lines of a text at a given width by laying it out with the line-count font.
// The result is capped at stopAfter: "a\nb\nc\nd" with stopAfter 3 returns 3 and the fourth line
// is never laid out.
int composerLinesOf(const QString& text, int width, int stopAfter) {
    static const QFont font = [] {
        QFont f;
        f.setPixelSize(MessageInputWidget::kLineCountFontPx);
        return f;
    }();
    // Line feeds start new lines; QTextLayout wants them as line separators.
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    // Breaking anywhere as a fallback makes a long unbroken word, such as a URL, count as the
    // several lines it fills.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        // createLine gives an invalid line once the text is used up, which ends the loop when the
        // cap is not reached.
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        if (++lines >= stopAfter) {
            break;
        }
    }
    layout.endLayout();
    return lines;
}

} // namespace

// Returns the number of lines the text takes in the field, at most stopAfter. Through decidedBy
// the caller learns how many leading characters were enough to settle the answer, so it can skip
// measuring again while that start is unchanged.
int MessageInputWidget::computeLineCount(const QString& text, int fieldWidth, int stopAfter,
                                         qsizetype* decidedBy) {
    const int width = fieldWidth - kLineCountWidthInset;
    if (decidedBy) {
        *decidedBy = text.size();
    }
    // Empty text counts as zero lines, not one, and so does a field too narrow to leave room after
    // the inset.
    if (text.isEmpty() || width <= 0) {
        return 0;
    }
    // Without a cap no partial text can settle the count, so growing prefixes would only add work
    // before the full layout.
    if (stopAfter == std::numeric_limits<int>::max()) {
        return composerLinesOf(text, width, stopAfter);
    }
    // Text after the lines asked for cannot take any of them away, so a growing start of a
    // long text is laid out until it alone reaches them.
    for (qsizetype prefix = 512; prefix < text.size(); prefix *= 2) {
        qsizetype cut = prefix;
        // A cut between the two halves of a surrogate pair would leave a broken character at the
        // end of the prefix, so the cut moves back by one.
        if (text.at(cut - 1).isHighSurrogate()) {
            --cut;
        }
        if (composerLinesOf(text.left(cut), width, stopAfter) >= stopAfter) {
            if (decidedBy) {
                *decidedBy = cut;
            }
            return stopAfter;
        }
    }
    // Reached when no prefix had enough lines, or the text has at most 512 characters. decidedBy
    // then still holds the full length, because the whole text was needed.
    return composerLinesOf(text, width, stopAfter);
}

// With no known height, 440 is assumed. The clamp gives the minimum when the available height is
// at most kPickerMaxHeight plus kPickerMinHeight, and the full maximum from twice kPickerMaxHeight
// upwards.
int MessageInputWidget::floatingPickerMaxHeight(std::optional<int> availableHeight) {
    return std::clamp(availableHeight.value_or(440) - kPickerMaxHeight, kPickerMinHeight,
                      kPickerMaxHeight);
}

// A given available height wins over the window height. The reserve is 71 + 61 = 132, so 600 gives
// 468, while 100 gives 0 rather than a negative height that could not be applied to a widget.
int MessageInputWidget::mobileExpandedInputHeight(std::optional<int> availableHeight,
                                                  int windowHeightLessInsets) {
    const int room = availableHeight ? *availableHeight : windowHeightLessInsets;
    return std::max(0, room - kComposerNarrowReserve);
}

// A new message needs any one kind of content. An edit needs text, plus either a changed text or a
// queued attachment: unchanged text with one image passes, but the same image with the text
// cleared does not. Busy uploads block both cases.
bool MessageInputWidget::sendButtonEnabled(const SendAbility& a) {
    const bool something = a.hasText || a.hasImages || a.hasOtherFiles || a.hasRecordedNote;
    const bool queued = a.hasImages || a.hasOtherFiles;
    const bool editAllows = !a.editing || (a.hasText && (a.editDirty || queued));
    return something && !a.uploadsBusy && editAllows;
}

// Unlike sendButtonEnabled, this ignores a recorded note and running uploads. A button hidden here
// has nothing to send, while busy uploads leave it visible and refreshControls disables and dims
// it.
bool MessageInputWidget::expandedSendVisible(const SendAbility& a) {
    const bool queued = a.hasImages || a.hasOtherFiles;
    const bool something = a.hasText || queued;
    return something && (!a.editing || (a.hasText && (a.editDirty || queued)));
}

// ---- Building ----

void MessageInputWidget::buildUi() {
    // Builds the whole widget tree once. The last three calls must stay at the end, because
    // placeTrailing needs the action row and retranslate and refreshControls touch nearly every
    // control created above them.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    content_ = new QWidget(this);
    // Controls inside look their texts up in Myanmar; the composer's own texts follow
    // the page (they are looked up on this widget, outside the scope).
    auto* scope = new AppLocalizationsScope(content_, AppLocalizationsScope::Kind::Local);
    scope->setLocale(AppLocale{QStringLiteral("my"), {}, QStringLiteral("MM")});
    content_->setLocale(QLocale(QStringLiteral("my_MM")));
    outer->addWidget(content_);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(12, 6, 12, 10);
    column_->setSpacing(6);

    // Pickers: inline on desktop sizes.
    inlinePickers_ = new QWidget(content_);
    auto* pickerColumn = new QVBoxLayout(inlinePickers_);
    pickerColumn->setContentsMargins(kComposerPickerInset, 0, kComposerPickerInset, 0);
    pickerColumn->setSpacing(4);
    // Both overlays start in the inline column, but that is not their fixed home: placePickers
    // moves them to the floating box on narrow layouts and back again.
    memberOverlay_ = new MemberMentionSuggestionOverlay(
        container_, [this](const MentionableUser& member) { onMentionSelected(member); },
        inlinePickers_, &time_);
    memberOverlay_->setMaxHeight(kPickerMaxHeight);
    keywordOverlay_ = new KeywordMentionSuggestionOverlay(
        [this](const MentionableKeyword& keyword) { onKeywordMentionSelected(keyword); },
        inlinePickers_, &time_);
    keywordOverlay_->setMaxHeight(kPickerMaxHeight);
    pickerColumn->addWidget(memberOverlay_);
    pickerColumn->addWidget(keywordOverlay_);
    memberOverlay_->hide();
    keywordOverlay_->hide();
    inlinePickers_->hide();
    column_->addWidget(inlinePickers_);

    auto* surfaces = new QWidget(content_);
    // One surface shows at a time; a stacked layout would size the one-line surface by the
    // expanded editor's height.
    surfaces_ = new QVBoxLayout(surfaces);
    surfaces_->setContentsMargins(0, 0, 0, 0);
    surfaces_->setSpacing(0);
    column_->addWidget(surfaces);

    // The one-line surface: link card over the bordered box.
    smallSurface_ = new QWidget(surfaces);
    auto* small = new QVBoxLayout(smallSurface_);
    small->setContentsMargins(0, 0, 0, 0);
    small->setSpacing(6);
    rebuildLinkPreview();
    inputBox_ = new ComposerInputBox(smallSurface_);
    auto* box = new QVBoxLayout(inputBox_);
    box->setContentsMargins(10, 6, 6, 6);
    box->setSpacing(2);
    field_ = new MentionTextField(textController_, container_.read(imageCacheProvider), inputBox_);
    field_->setLineRange(1, 4);
    field_->setFrameShape(QFrame::NoFrame);
    field_->keyHandler = [this](QKeyEvent* event) { return handleTextFieldKey(event); };
    // The filter lets eventFilter record the field's width on each resize, which the line count
    // for the expand button depends on.
    field_->installEventFilter(this);
    connect(field_, &MentionTextField::tapped, this,
            &MessageInputWidget::handleFieldTapForSpellCheck);
    box->addWidget(field_);
    // This button is a child of the box but in no layout, so that it can sit over the field's
    // corner. placeCornerControls positions it by hand.
    expandButton_ =
        makeComposerIconButton(QStringLiteral("assets/svgs/composer_expand_icon.svg"), inputBox_);
    expandButton_->setIconSize(16);
    expandButton_->setBoxSize(QSizeF(24, 24));
    expandButton_->setOnTap([this] { expand(); });
    expandButton_->hide();
    actionRow_ = new QWidget(inputBox_);
    auto* row = new QHBoxLayout(actionRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    attachButton_ =
        makeComposerIconButton(QStringLiteral("assets/svgs/file_attachment_icon.svg"), actionRow_);
    attachButton_->setObjectName(QStringLiteral("composerAttachButton"));
    attachButton_->setOnTap([this] { showImagePicker(); });
    row->addWidget(attachButton_);
    emojiButton_ =
        makeComposerIconButton(QStringLiteral("assets/svgs/laughing_emoji_icon.svg"), actionRow_);
    emojiButton_->setObjectName(QStringLiteral("composerEmojiButton"));
    emojiButton_->setOnTap([this] { toggleEmojiPicker(); });
    emojiButton_->setVisible(params_.showEmoji);
    row->addWidget(emojiButton_);
    // The stretch keeps the attach and emoji buttons on the left and pushes the microphone,
    // trailing widget, send and stop buttons to the right.
    row->addStretch(1);
    micButton_ =
        makeComposerIconButton(QStringLiteral("assets/svgs/microphone_icon.svg"), actionRow_);
    micButton_->setObjectName(QStringLiteral("composerMicrophoneButton"));
    micButton_->setOnTap([this] { startRecording(); });
    micButton_->hide();
    row->addWidget(micButton_);
    sendButton_ =
        makeComposerIconButton(QStringLiteral("assets/svgs/message_send_icon.svg"), actionRow_);
    sendButton_->setIconColor(QColor::fromRgba(kComposerBrandColor));
    sendButton_->setOnTap([this] { sendMessage(); });
    row->addWidget(sendButton_);
    // The callback is looked up in params_ when the button is pressed, not captured here, so later
    // parameters take effect without rebuilding the button.
    stopButton_ = new StopButton(
        [this] {
            if (params_.onStop) {
                params_.onStop();
            }
        },
        QColor::fromRgba(kComposerBrandColor), actionRow_);
    stopButton_->hide();
    row->addWidget(stopButton_);
    box->addWidget(actionRow_);
    small->addWidget(inputBox_);
    surfaces_->addWidget(smallSurface_);

    expandedSurface_ = new QWidget(surfaces);
    auto* expandedColumn = new QVBoxLayout(expandedSurface_);
    expandedColumn->setContentsMargins(0, 0, 0, 0);
    surfaces_->addWidget(expandedSurface_);
    // The collapse and send buttons are also kept out of the layout. They lie over the editor,
    // which gets the whole surface.
    collapseButton_ = makeComposerIconButton(
        QStringLiteral("assets/svgs/composer_collapse_icon.svg"), expandedSurface_);
    collapseButton_->setIconSize(16);
    collapseButton_->setBoxSize(QSizeF(24, 24));
    collapseButton_->setOnTap([this] { collapse(); });
    expandedSendButton_ = makeComposerIconButton(
        QStringLiteral("assets/svgs/message_send_icon.svg"), expandedSurface_);
    expandedSendButton_->setIconColor(QColor::fromRgba(kComposerBrandColor));
    expandedSendButton_->setOnTap([this] { sendMessage(); });

    // Resizes of either surface move its corner buttons, since no layout does that for them.
    inputBox_->installEventFilter(this);
    expandedSurface_->installEventFilter(this);
    placeTrailing();
    retranslate();
    refreshControls();
}

void MessageInputWidget::rebuildLinkPreview() {
    // The card is bound to one composer key.
    delete linkPreview_;
    linkPreview_ = new ComposeLinkPreview(container_, composerKey(), smallSurface_);
    // Index 0 keeps the card at the top, above the recording bar or voice preview that
    // refreshVoice inserts just before the input box.
    static_cast<QVBoxLayout*>(smallSurface_->layout())->insertWidget(0, linkPreview_);
}

// Puts the caller's widget into the action row. Calling it again with the same widget does
// nothing, so neither the widget nor its gap is added twice.
void MessageInputWidget::placeTrailing() {
    auto* row = static_cast<QHBoxLayout*>(actionRow_->layout());
    if (!params_.trailing || row->indexOf(params_.trailing) >= 0) {
        return;
    }
    // Before the send and stop buttons, then the gap.
    const int at = row->indexOf(sendButton_);
    params_.trailing->setParent(actionRow_);
    row->insertWidget(at, params_.trailing);
    row->insertSpacing(at + 1, kComposerTrailingGap);
    // setParent hides a widget, so it has to be shown again explicitly.
    params_.trailing->show();
}

// Switches the expanded editor to another controller. The old connection is dropped first, so
// changes in the former document no longer reach onQuillChanged. The editor is rebuilt rather than
// rebound. With a null controller there is no editor, and expand does nothing.
void MessageInputWidget::bindRichTextController(RichTextController* controller) {
    if (richListener_) {
        disconnect(richListener_);
    }
    boundController_ = controller;
    delete editor_;
    editor_ = nullptr;
    if (!controller) {
        return;
    }
    richListener_ = connect(controller, &RichTextController::changed, this,
                            &MessageInputWidget::onQuillChanged);
    buildExpandedEditor();
}

// Needs boundController_ to be set and the expanded surface to exist already.
// bindRichTextController sees to the first before calling it.
void MessageInputWidget::buildExpandedEditor() {
    QuillEditorWithToolbar::Params params;
    params.controller = boundController_;
    // English in both languages.
    params.placeholder = QStringLiteral("Write something...");
    params.bodyPlaceholder = QStringLiteral("Write something...");
    params.toolbarAlignment = Qt::AlignLeft;
    params.imageCache = container_.read(imageCacheProvider);
    params.timeSource = &time_;
    // Room on the right for the collapse and send controls.
    params.editorPadding = QMargins(0, 0, 36, 0);
    editor_ = new QuillEditorWithToolbar(params, expandedSurface_);
    static_cast<QVBoxLayout*>(expandedSurface_->layout())->addWidget(editor_);
    // Watching the inner editor lets handleQuillKeyEvent see key presses before the editor acts on
    // them.
    editor_->editor()->installEventFilter(this);
    // A newly added child is stacked above its older siblings, so without raising them the two
    // buttons would be covered by the editor.
    collapseButton_->raise();
    expandedSendButton_->raise();
    // refreshHeights does nothing while there is no editor, so the limits have to be applied now
    // that one exists.
    refreshHeights();
}

// Sets all translated texts again, so it can run at any time after buildUi. A hint given in the
// parameters replaces the translated one both as the visible hint and as the accessible name.
void MessageInputWidget::retranslate() {
    const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
    field_->setHintText(
        params_.hintText.value_or(l10n.conversationTexts().composer_say_something()));
    field_->setAccessibleName(
        params_.hintText.value_or(l10n.conversationTexts().composer_say_something()));
    attachButton_->setAccessibleName(l10n.composer_add_attachment());
    attachButton_->setToolTip(l10n.composer_add_attachment());
    emojiButton_->setAccessibleName(l10n.emoji());
    emojiButton_->setToolTip(l10n.emoji());
    micButton_->setAccessibleName(l10n.conversationTexts().composer_record_voice());
    micButton_->setToolTip(l10n.conversationTexts().composer_record_voice());
    sendButton_->setAccessibleName(l10n.conversationTexts().chat_send());
    sendButton_->setToolTip(l10n.conversationTexts().chat_send());
    expandedSendButton_->setAccessibleName(l10n.conversationTexts().chat_send());
    expandButton_->setAccessibleName(l10n.conversationTexts().composer_expand_editor());
    expandButton_->setToolTip(l10n.conversationTexts().composer_expand_editor());
    collapseButton_->setAccessibleName(l10n.conversationTexts().composer_collapse_editor());
    collapseButton_->setToolTip(l10n.conversationTexts().composer_collapse_editor());
}

void MessageInputWidget::changeEvent(QEvent* event) {
    // A language change can arrive before buildUi has created the controls, which the check on
    // field_ covers.
    if (event->type() == QEvent::LanguageChange && field_) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

bool MessageInputWidget::isDesktopLayout() const {
    return ScreenSizeUtil::isDesktopSize(this);
}

QWidget* MessageInputWidget::stopButton() const {
    return stopButton_;
}

// ---- State to controls ----

void MessageInputWidget::refreshControls() {
    // Brings every control in line with the current text, queue, recorder and parameters. It may
    // be called before the send button is built and then does nothing.
    if (!sendButton_) {
        return;
    }
    const ComposerKey key = composerKey();
    const AttachmentUploadState& queue =
        container_.read(attachmentUploadNotifierProvider(AttachmentUploadKey{key.scope, key.slug}))
            .state();
    const AudioRecorderState& recorder =
        container_.read(audioRecorderNotifierProvider(key)).state();
    SendAbility ability;
    ability.hasText = hasText_;
    ability.hasImages = queue.hasImage();
    ability.hasOtherFiles = queue.hasFile();
    ability.hasRecordedNote = recorder.recordedPath.has_value();
    // A recording whose upload failed counts as busy just like a running one, so sending stays
    // blocked until the recorder's state changes.
    ability.uploadsBusy = !queue.pendingFiles().isEmpty() ||
                          recorder.uploadStatus == UploadStatus::uploading ||
                          recorder.uploadStatus == UploadStatus::failed;
    ability.editing = editingMessageId_.has_value();
    ability.editDirty = editDirty_;

    // The stop button needs both a busy state and a callback. If either is missing the send button
    // stays, so exactly one of the two is showing.
    const bool stop = params_.isBusy && params_.onStop;
    stopButton_->setVisible(stop);
    sendButton_->setVisible(!stop);
    const bool enabled = sendButtonEnabled(ability);
    sendButton_->setEnabled(enabled);
    setComposerButtonDimmed(sendButton_, !enabled);

    const bool expandedVisible = expandedSendVisible(ability);
    expandedSendButton_->setVisible(isExpanded_ && expandedVisible);
    expandedSendButton_->setEnabled(!ability.uploadsBusy);
    setComposerButtonDimmed(expandedSendButton_, ability.uploadsBusy);

    const InputAttachmentPolicy& policy = params_.attachmentPolicy;
    emojiButton_->setVisible(params_.showEmoji);
    // The attach button goes away once the queue is full: with a maximum of 5, a fifth queued file
    // makes 5 < 5 false. It is also hidden when the policy allows neither images nor files.
    attachButton_->setVisible((policy.allowImages || policy.allowFiles) &&
                              queue.files.size() < policy.effectiveMaxFiles());
    refreshUploadPreview();
    refreshVoice(recorder);
    // The microphone is offered only in an otherwise empty, collapsed composer: no text, no queued
    // files, no finished clip and an idle recorder.
    micButton_->setVisible(params_.showVoice && !hasText_ && queue.files.isEmpty() &&
                           !recorder.recordedPath && !isExpanded_ &&
                           recorder.status == AudioRecorderStatus::idle);

    expandButton_->setVisible(showExpandIcon_ && !isExpanded_);
    field_->setRightInset(showExpandIcon_ ? kComposerExpandIconInset : 0);
    if (params_.trailing) {
        params_.trailing->setVisible(true);
    }
    // isExpanded_ can stay true after the controller, and with it the editor, is taken away.
    // Checking editor_ too falls back to the one-line surface instead of showing an empty one.
    const bool showExpanded = isExpanded_ && editor_;
    smallSurface_->setVisible(!showExpanded);
    expandedSurface_->setVisible(showExpanded);
    // Comes after the visibility changes, because the expand button is only positioned while it is
    // visible.
    placeCornerControls();
}

// Keeps the recording bar and the clip preview in step with the recorder. Each widget carries the
// slug it was made for as a property, so one belonging to another conversation is recognised and
// removed.
void MessageInputWidget::refreshVoice(const AudioRecorderState& recorder) {
    const ComposerKey key = composerKey();
    auto* small = static_cast<QVBoxLayout*>(smallSurface_->layout());
    const bool recording = recorder.status == AudioRecorderStatus::recording;
    if (recording && !recordingBar_) {
        recordingBar_ = new RecordingInputBar(
            container_, key, time_, this, [this] { stopRecording(); },
            [this] { cancelRecording(); }, smallSurface_);
        small->insertWidget(small->indexOf(inputBox_), recordingBar_);
    } else if (recordingBar_ && (!recording || recordingBar_->property("slug") != key.slug)) {
        delete recordingBar_;
    }
    if (recordingBar_) {
        recordingBar_->setProperty("slug", key.slug);
    }
    // The recording bar takes the place of the input box; the box is hidden rather than destroyed,
    // so its text survives the recording.
    inputBox_->setVisible(!recordingBar_);

    // While a new recording runs, an earlier clip gets no preview, even if its path is still set.
    const bool hasClip = recorder.recordedPath.has_value() && !recording;
    // Removal comes before creation, so a change of conversation with a clip on both sides
    // replaces the preview within one call.
    if (voicePreview_ && (!hasClip || voicePreview_->property("slug") != key.slug)) {
        delete voicePreview_;
    }
    if (hasClip && !voicePreview_) {
        voicePreview_ = new ComposerVoicePreview(
            container_, key, time_, isDesktopLayout(), this,
            [this] {
                // The key and upload fields are read when the retry is pressed, not when the
                // preview was made. The task starts at once and keeps running after this local
                // goes away, so nothing waits for it here.
                QCoro::Task<void> retrying =
                    container_.read(audioRecorderNotifierProvider(composerKey()))
                        .uploadRecording(uploadFields(), params_.uploadType);
                Q_UNUSED(retrying);
            },
            smallSurface_);
        voicePreview_->setProperty("slug", key.slug);
        small->insertWidget(small->indexOf(inputBox_), voicePreview_);
    }
}

// Positions the buttons that no layout manages, so it has to run after each change of size or
// visibility. In a box 300 wide the expand button lands at x = 300 - 4 - 24 = 272.
void MessageInputWidget::placeCornerControls() {
    if (expandButton_->isVisible()) {
        expandButton_->setGeometry(inputBox_->width() - 4 - 24, 4, 24, 24);
        expandButton_->raise();
    }
    const int right = expandedSurface_->width();
    collapseButton_->setGeometry(right - 4 - 24, 4, 24, 24);
    collapseButton_->raise();
    // The button is 32 wide and 4 from the edge, together the 36 pixels of right padding that
    // buildExpandedEditor gives the editor. On a 400 by 300 surface it sits at (364, 264).
    expandedSendButton_->setGeometry(right - 4 - 32, expandedSurface_->height() - 4 - 32, 32, 32);
    expandedSendButton_->raise();
}

void MessageInputWidget::refreshPickers() {
    // Shows each picker according to its notifier's state, then lets placePickers choose where
    // they go. The overlays may not exist yet, in which case there is nothing to update.
    if (!memberOverlay_) {
        return;
    }
    const ComposerKey key = composerKey();
    bool anyShown = false;
    // The mention notifier is read only if it already exists, so a refresh does not bring one into
    // being for a composer where no mention was started.
    if (params_.enableMentions &&
        container_.exists(mentionInputNotifierProvider(composerPickerKey(key)))) {
        const auto& state =
            container_.read(mentionInputNotifierProvider(composerPickerKey(key))).state();
        // Filtering runs on every keystroke; a list that shows the same rows is left alone.
        if (state.isOpen && !sameComposerPickerRows(*memberOverlay_, state)) {
            memberOverlay_->setValues(state.filtered, state.isLoading, state.error,
                                      state.selectedIndex);
        }
        // Visibility follows isOpen even when the rows were left alone, so a picker that closes
        // and reopens with the same rows still appears.
        memberOverlay_->setVisible(state.isOpen);
        anyShown = anyShown || state.isOpen;
    } else {
        memberOverlay_->hide();
    }
    const bool keywords = params_.enableMentions && params_.enableKeywordMentions;
    if (keywords &&
        container_.exists(keywordMentionInputNotifierProvider(composerPickerKey(key)))) {
        const auto& state =
            container_.read(keywordMentionInputNotifierProvider(composerPickerKey(key))).state();
        if (state.isOpen && !sameComposerPickerRows(*keywordOverlay_, state)) {
            keywordOverlay_->setValues(state.filtered, state.isLoading, state.error,
                                       state.selectedIndex);
        }
        keywordOverlay_->setVisible(state.isOpen);
        anyShown = anyShown || state.isOpen;
    } else {
        keywordOverlay_->hide();
    }
    const SpellSuggestionState& spell =
        container_.read(spellSuggestionNotifierProvider(key)).state();
    if (!spell.visible) {
        delete spellOverlay_;
        spellOverlay_ = nullptr;
    } else if (!spellOverlay_ || spellOverlay_->suggestions() != spell.suggestions ||
               spellOverlay_->highlightedIndex() != spell.selectedIndex) {
        // The suggestion list is rebuilt instead of updated, so a moved highlight also replaces
        // it. When nothing changed, the existing one is kept.
        delete spellOverlay_;
        // The overlay joins the column the other pickers are in at the moment. If the layout has
        // just changed, placePickers moves all of them together afterwards.
        QWidget* host = memberOverlay_->parentWidget();
        spellOverlay_ = new SpellSuggestionOverlay(
            spell.suggestions, spell.selectedIndex,
            [this](const QString& word) { applySpellSuggestion(word); }, host, &time_);
        static_cast<QVBoxLayout*>(host->layout())->addWidget(spellOverlay_, 0, Qt::AlignLeft);
        spellOverlay_->show();
    }
    anyShown = anyShown || spell.visible;
    placePickers(anyShown);
}

// Puts the pickers in the inline column on desktop sizes or in the floating box otherwise, then
// applies the height limit and shows the chosen container if any picker is open.
void MessageInputWidget::placePickers(bool anyShown) {
    const bool desktop = isDesktopLayout();
    QWidget* host = desktop ? inlinePickers_ : ensureFloatingHost();
    // The member overlay's parent stands for all of them, since the pickers move between the
    // columns as a group.
    if (memberOverlay_->parentWidget() != host) {
        // Moved as a column: the floating box lays them out like the inline one.
        QList<QWidget*> overlays{memberOverlay_, keywordOverlay_};
        if (spellOverlay_) {
            overlays.append(spellOverlay_);
        }
        for (QWidget* overlay : overlays) {
            // isVisibleTo tells whether the overlay itself is meant to show, even while its
            // container is hidden, where isVisible would say false. It must be read before
            // setParent, which hides the widget.
            const bool visible = overlay->isVisibleTo(overlay->parentWidget());
            overlay->setParent(host);
            // The spelling list is left-aligned and keeps its own width, while the two mention
            // lists get no alignment and fill the column.
            static_cast<QVBoxLayout*>(host->layout())
                ->addWidget(overlay, 0,
                            overlay == spellOverlay_ ? Qt::Alignment(Qt::AlignLeft)
                                                     : Qt::Alignment());
            overlay->setVisible(visible);
        }
    }
    const int maxHeight =
        desktop ? kPickerMaxHeight : floatingPickerMaxHeight(params_.availableHeight);
    if (maxHeight != pickerMaxHeight_) {
        // Each change lays the lists out again: only when the rule gives another height.
        pickerMaxHeight_ = maxHeight;
        memberOverlay_->setMaxHeight(maxHeight);
        keywordOverlay_->setMaxHeight(maxHeight);
    }
    inlinePickers_->setVisible(desktop && anyShown);
    if (floatingHost_) {
        // The visibility is set before placing, because placeFloatingPickers ignores a hidden box.
        floatingHost_->setVisible(!desktop && anyShown);
        floatingHost_->setMaximumHeight(maxHeight);
        if (!desktop && anyShown) {
            placeFloatingPickers();
        }
    }
}

QWidget* MessageInputWidget::ensureFloatingHost() {
    QWidget* top = window();
    if (top == this) {
        return inlinePickers_;
    }
    // The box is reused as long as the composer stays in the same window. After a move to another
    // window a new one is made there.
    if (floatingHost_ && floatingHost_->parentWidget() == top) {
        return floatingHost_;
    }
    // Deleting a widget deletes its children, so the overlays have to leave the old box first.
    takeBackPickers();
    delete floatingHost_;
    // The box is a child of the window, not of the composer, because a child is clipped to its
    // parent and could not reach above the composer's top edge.
    floatingHost_ = new QWidget(top);
    // The box lies outside content_ and does not inherit that widget's localization scope, so it
    // needs the same one of its own.
    auto* scope = new AppLocalizationsScope(floatingHost_, AppLocalizationsScope::Kind::Local);
    scope->setLocale(AppLocale{QStringLiteral("my"), {}, QStringLiteral("MM")});
    floatingHost_->setLocale(QLocale(QStringLiteral("my_MM")));
    floatingHost_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(floatingHost_);
    column->setContentsMargins(kComposerPickerInset, 0, kComposerPickerInset, 0);
    column->setSpacing(4);
    // The stretch comes first, so spare height collects at the top and the lists stay at the
    // bottom, next to the composer.
    column->addStretch(1);
    floatingHost_->hide();
    return floatingHost_;
}

void MessageInputWidget::takeBackPickers() {
    if (!floatingHost_) {
        return;
    }
    // The pickers are the composer's: they never go with the floating box.
    for (QWidget* overlay : floatingHost_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (overlay == memberOverlay_ || overlay == keywordOverlay_ || overlay == spellOverlay_) {
            overlay->hide();
            overlay->setParent(inlinePickers_);
            static_cast<QVBoxLayout*>(inlinePickers_->layout())->addWidget(overlay);
        }
    }
}

void MessageInputWidget::placeFloatingPickers() {
    // Does nothing unless the box is showing, so move events can call this freely.
    if (!floatingHost_ || !floatingHost_->isVisible()) {
        return;
    }
    composerWidth_ = width();
    const int maxHeight = floatingPickerMaxHeight(params_.availableHeight);
    // The box is only as tall as its content, up to the limit, so a short list does not leave a
    // gap above the composer.
    const int wanted = std::min(maxHeight, floatingHost_->sizeHint().height());
    // Bottom-left on the composer's top-left corner.
    const QPoint topLeft = mapTo(floatingHost_->parentWidget(), QPoint(0, 0));
    // The top is moved up by the box's own height so that its bottom edge meets the composer: for
    // a composer at y = 700 and a height of 200, the box runs from 500 to 700.
    floatingHost_->setGeometry(topLeft.x(), topLeft.y() - wanted, composerWidth_, wanted);
    floatingHost_->raise();
}

void MessageInputWidget::refreshHeights() {
    if (!editor_) {
        return;
    }
    if (isDesktopLayout()) {
        // The minimum is reset because a window that was narrow before has left a fixed height
        // here. On desktop the editor may then be shorter than its limit.
        expandedSurface_->setMinimumHeight(0);
        expandedSurface_->setMaximumHeight(expandedEditorMaxHeight());
    } else {
        // Equal minimum and maximum fix the height, so on narrow layouts the editor fills its room
        // regardless of how much text it holds.
        const int fixed = expandedEditorMaxHeight();
        expandedSurface_->setMinimumHeight(fixed);
        expandedSurface_->setMaximumHeight(fixed);
    }
}

// On desktop the limit is a share of the window height, cut down to whole pixels. Otherwise it
// comes from the available height, with the window's height as fallback.
int MessageInputWidget::expandedEditorMaxHeight() const {
    const int windowHeight = window()->height();
    if (isDesktopLayout()) {
        return int(windowHeight * kDesktopEditorShare);
    }
    return mobileExpandedInputHeight(params_.availableHeight, windowHeight);
}

// ---- Expanding ----

void MessageInputWidget::updateExpandIconVisibility() {
    // The width is zero until the field's first resize, and no line count is possible before that.
    if (fieldWidth_ == 0) {
        return;
    }
    const QString& text = textController_->text();
    // The same text at the same width gives the same answer, so repeated calls cost only this
    // comparison.
    if (text == lineCountText_ && fieldWidth_ == lineCountWidth_) {
        return;
    }
    // A remembered start took three lines at the old width only, so it says nothing about the new
    // one.
    if (fieldWidth_ != lineCountWidth_) {
        lineCountThreeLineStart_.clear();
    }
    lineCountText_ = text;
    lineCountWidth_ = fieldWidth_;
    // Only "more than two" matters: the layout stops at the third line. Typing after a start
    // that already takes three lines cannot take any of them away.
    bool show = true;
    // The empty check is needed because every text starts with an empty string. If "a\nb\nc" was
    // remembered, typing on to "a\nb\nc d" keeps show true without a layout, while deleting the
    // "c" measures again.
    if (lineCountThreeLineStart_.isEmpty() || !text.startsWith(lineCountThreeLineStart_)) {
        qsizetype decidedBy = 0;
        show = computeLineCount(text, fieldWidth_, 3, &decidedBy) > 2;
        // For a long text only the deciding prefix is remembered, so edits beyond it need no new
        // measurement.
        lineCountThreeLineStart_ = show ? text.left(decidedBy) : QString();
    }
    if (show == showExpandIcon_) {
        return;
    }
    showExpandIcon_ = show;
    refreshControls();
}

// Expanding is refused without an editor; collapsing is always accepted.
void MessageInputWidget::setExpanded(bool expanded) {
    if (expanded && !editor_) {
        return;
    }
    isExpanded_ = expanded;
    refreshControls();
}

void MessageInputWidget::expand() {
    // A bound controller also means that editor_ exists, since bindRichTextController builds it,
    // so the editor can be used below without a check.
    if (!boundController_) {
        return;
    }
    const QString text = textController_->text();
    // An empty field seeds nothing, and the editor keeps the document it already has.
    if (!text.isEmpty()) {
        // The flag marks changes that come from filling the editor rather than from typing, as the
        // controller's changed signal is connected to onQuillChanged. It has to be cleared once
        // the document and caret are set.
        isSeeding_ = true;
        // Chips stay chips in the editor: each placeholder becomes the embed of its mention.
        const QString tokens = textController_->expandMentionPlaceholders(text);
        // A Quill document ends with a line feed, so "Hi" becomes the single insert "Hi\n".
        const QJsonArray ops{QJsonObject{{QStringLiteral("insert"), tokens + QLatin1Char('\n')}}};
        boundController_->setDocument(
            QuillDeltaParser::documentFromOps(mentionTokensToEmbeds(ops)));
        boundController_->setCaret(0);
        isSeeding_ = false;
    }
    // The length is taken after seeding, so that later comparisons start from the document the
    // user sees.
    lastRichTextLength_ = boundController_->plainText().size();
    setExpanded(true);
    // From here on the editor's text counts, not the field's. setExpanded has already refreshed
    // the controls with the old hasText_, so they are refreshed once more.
    hasText_ = !richPlainText().trimmed().isEmpty();
    refreshControls();
    editor_->editor()->setFocus();
}

void MessageInputWidget::collapse() {
    if (!boundController_) {
        return;
    }
    // Embeds arrive as placeholders with no mention behind them; the controller drops them.
    isExpanded_ = false;
    // Only a plain string goes back to the field, so formatting made in the editor is not carried
    // over.
    textController_->setText(richPlainText());
    // Read back from the text controller rather than from the editor, because the controller may
    // have dropped placeholders: an editor holding only an embed counts as no text.
    hasText_ = !textController_->text().trimmed().isEmpty();
    refreshControls();
    // The field now holds the editor's text, so its line count may differ from the one taken
    // before expanding.
    updateExpandIconVisibility();
    field_->setFocus();
}

// ---- Events ----

bool MessageInputWidget::eventFilter(QObject* watched, QEvent* event) {
    // The emoji picker sees each event first. When it takes one, none of the handling below runs.
    if (closesEmojiPicker(watched, event)) {
        return true;
    }
    // The width is only noted here; the lines are counted again the next time
    // updateExpandIconVisibility runs.
    if (watched == field_ && event->type() == QEvent::Resize) {
        // Remembered without a rebuild.
        fieldWidth_ = field_->width();
    } else if ((watched == inputBox_ || watched == expandedSurface_) &&
               event->type() == QEvent::Resize) {
        placeCornerControls();
    } else if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        // Editor heights and picker placement depend on the window, which can change height
        // without resizing the composer itself.
        refreshHeights();
        refreshPickers();
    } else if (editor_ && watched == editor_->editor() && event->type() == QEvent::KeyPress) {
        // Returning true keeps a handled key from reaching the editor as well.
        if (handleQuillKeyEvent(static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MessageInputWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    composerWidth_ = width();
    refreshHeights();
    placeCornerControls();
    refreshPickers();
}

void MessageInputWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The composer can be moved to another window, so the filter is taken off the old one and
    // follows the current one. This also sets up the filter at the first show.
    if (window() != watchedWindow_) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    refreshHeights();
    refreshPickers();
}

void MessageInputWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The floating box belongs to the window and does not move with the composer, so it has to be
    // placed again.
    placeFloatingPickers();
}

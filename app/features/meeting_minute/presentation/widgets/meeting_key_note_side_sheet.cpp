/*
 * Builds the key note sheet and keeps three versions of the note in step: the editor's document,
 * the copy on the server and a local draft. All three are compared as the compact delta text from
 * editorDeltaJson(), with baseline_ holding the text that counts as saved. Provider changes arrive
 * in react() and reactToRefactor(), edits in onControllerChanged(); these paths lead to
 * refreshFooter(), which derives the buttons from the current state. Nothing is written locally
 * until the note has loaded and set baseline_. Saving goes through the editor notifier, and its
 * result comes back through react().
 */
#include "features/meeting_minute/presentation/widgets/meeting_key_note_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ai_gradient_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/offered/message_refactor_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/meeting_minute/data/services/meeting_key_note_draft_persistence_service.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_note_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/side_sheet/sheet_insets.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/common/json_text.h"
#include "utils/layout/screen_size_util.h"

#include "framework/async/time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr QRgb kKeyNoteBrand = 0xFF1D2AA6;

} // namespace

// The draft store is read through container_, so container_ has to stay declared before
// draftStore_. The controller starts with an empty document, which react() replaces once the note
// has loaded.
MeetingKeyNoteSideSheet::MeetingKeyNoteSideSheet(ProviderContainer& container, QString minuteId,
                                                 QString title, QWidget* parent)
    : QWidget(parent), ComposerCloseMixin(this), container_(container),
      minuteId_(std::move(minuteId)), titleText_(std::move(title)),
      draftStore_(container_.read(meetingKeyNoteDraftServiceProvider)),
      controller_(new RichTextController(QuillDeltaParser::plainTextDocument(QString()), this)) {
    setObjectName(QStringLiteral("meetingKeyNoteSideSheet"));
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);

    auto* content = new QWidget();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout();
    header->setContentsMargins(24, 20, 16, 16);
    header->setSpacing(12);
    title_ = new ElidedLabel(titleText_, content);
    title_->setObjectName(QStringLiteral("meetingKeyNoteTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    header->addWidget(title_, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), content);
    close_->setObjectName(QStringLiteral("meetingKeyNoteClose"));
    close_->setIconSize(20);
    close_->setOnTap(closeAction());
    header->addWidget(close_);
    layout->addLayout(header);
    layout->addWidget(new CommonDivider(content));

    auto* body = new QWidget(content);
    bodyStack_ = new QStackedLayout(body);
    spinnerPage_ = new QWidget(body);
    auto* spinnerRow = new QVBoxLayout(spinnerPage_);
    spinnerRow->addStretch(1);
    auto* spinner = new AppLoadingIndicator(35, 3, QColor::fromRgba(kKeyNoteBrand), spinnerPage_);
    spinnerRow->addWidget(spinner, 0, Qt::AlignCenter);
    spinnerRow->addStretch(1);
    // react() picks the page by index, so the spinner has to be added first as 0 and the editor
    // second as 1.
    bodyStack_->addWidget(spinnerPage_);
    QuillEditorWithToolbar::Params params;
    params.controller = controller_;
    params.timeSource = &container_.timeSource();
    auto* editorPage = new QWidget(body);
    auto* editorWrap = new QVBoxLayout(editorPage);
    editorWrap->setContentsMargins(24, 16, 24, 0);
    editor_ = new QuillEditorWithToolbar(params, editorPage);
    editor_->setObjectName(QStringLiteral("meetingKeyNoteEditor"));
    editorWrap->addWidget(editor_);
    bodyStack_->addWidget(editorPage);
    layout->addWidget(body, 1);

    auto* footer = new QHBoxLayout();
    footer->setContentsMargins(24, 16, 24, 20);
    // The size class is read once, during construction. On desktop a leading stretch pushes
    // fixed-width buttons to the right; otherwise the visible buttons share the row equally
    // through stretch 1. Record and Generate are never visible together, so the row shows two
    // buttons.
    footer->setSpacing(desktop ? 12 : 8);
    if (desktop) {
        footer->addStretch(1);
    }
    saveDraft_ = new CommonOutlinedButton(QString(), content);
    saveDraft_->setObjectName(QStringLiteral("meetingKeyNoteSaveDraft"));
    saveDraft_->setBorderColor(QColor::fromRgba(kKeyNoteBrand));
    saveDraft_->setBorderWidth(1.5);
    saveDraft_->setFixedHeight(44);
    if (desktop) {
        saveDraft_->setFixedWidth(140);
    }
    footer->addWidget(saveDraft_, desktop ? 0 : 1);
    record_ = new CommonButton(QString(), content);
    record_->setObjectName(QStringLiteral("meetingKeyNoteRecord"));
    record_->setButtonHeight(44);
    if (desktop) {
        record_->setButtonWidth(150);
    }
    footer->addWidget(record_, desktop ? 0 : 1);
    generate_ = new AiGradientButton(content);
    generate_->setObjectName(QStringLiteral("meetingKeyNoteGenerate"));
    generate_->setFixedHeight(44);
    if (desktop) {
        generate_->setFixedWidth(165);
    }
    footer->addWidget(generate_, desktop ? 0 : 1);
    layout->addLayout(footer);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SheetInsets(content, false, this));

    // Dropping the task object does not stop the coroutine; it runs on by itself, which is why
    // generateNow() checks that the sheet still exists after its await.
    connect(generate_, &QAbstractButton::clicked, this, [this] {
        QCoro::Task<void> generating = generateNow();
        Q_UNUSED(generating);
    });
    connect(controller_, &RichTextController::changed, this, [this] { onControllerChanged(); });
    container_.listen(meetingNoteEditorProvider(minuteId_), this,
                      [this](const MeetingNoteEditorState& state) { react(state); });
    container_.listen(messageRefactorProvider, this,
                      [this](const MessageRefactorState& state) { reactToRefactor(state); });
    ComposerRouteGuard::install(*this);
    retranslate();
    // Applies the state the provider already holds, so a note loaded earlier fills the editor at
    // once. It comes last because react() uses the editor, the stack and the footer buttons.
    react(editorState());
}

MeetingKeyNoteSideSheet::~MeetingKeyNoteSideSheet() {
    // The timer's context is this sheet, so it dies with it; the last edit is written now.
    draftTimer_ = 0;
    // Writes nothing if onCloseDeclined() has set discarded_ or the note never loaded.
    writeDraftNow();
}

MeetingNoteEditorNotifier& MeetingKeyNoteSideSheet::editorNotifier() const {
    return container_.read(meetingNoteEditorProvider(minuteId_));
}

const MeetingNoteEditorState& MeetingKeyNoteSideSheet::editorState() const {
    return editorNotifier().state();
}

const MessageRefactorState& MeetingKeyNoteSideSheet::refactorState() const {
    return container_.read(messageRefactorProvider).state();
}

bool MeetingKeyNoteSideSheet::isShowingSpinner() const {
    return bodyStack_->currentWidget() == spinnerPage_;
}

QString MeetingKeyNoteSideSheet::editorDeltaJson() const {
    return compactJsonText(controller_->toDelta());
}

// Handles each part of the state once by comparing it with what was handled last: seeded_ for the
// loaded note, lastSavedStatus_ for a finished save, shownError_ for an error. Unrelated state
// changes therefore neither reseed the editor nor repeat a toast.
void MeetingKeyNoteSideSheet::react(const MeetingNoteEditorState& state) {
    bodyStack_->setCurrentIndex(state.isLoading ? 0 : 1);
    if (state.loaded && !seeded_) {
        // Set for the life of the sheet, so later states that still say loaded cannot overwrite
        // what the user has typed.
        seeded_ = true;
        seedFromContent(state.initialContent);
        // Taken from the editor and not from the server's text, so differences in JSON formatting
        // or a plain-text note converted to delta do not count as changes.
        baseline_ = editorDeltaJson();
        onControllerChanged();
        // Runs after the baseline is set, so a restored draft shows as unsaved changes. It also
        // has to load before the write just scheduled fires, because that write would find the
        // editor equal to the baseline and clear the stored draft.
        restoreLocalDraft();
    }
    if (state.savedStatus != lastSavedStatus_) {
        lastSavedStatus_ = state.savedStatus;
        if (state.savedStatus) {
            const MeetingNoteStatus saved = *state.savedStatus;
            // Drops the cached minute and, for a known user, that user's own note, so both are
            // fetched again with the saved content.
            container_.invalidate(meetingMinuteDetailProvider(minuteId_));
            const QString userId = container_.read(sessionProvider).state().userId();
            if (!userId.isEmpty()) {
                container_.invalidate(
                    memberKeyNoteNotifierProvider(MemberKeyNoteKey{minuteId_, userId}));
            }
            // The text that was sent becomes the baseline, not the text now in the editor. If "A"
            // was sent and the user has meanwhile typed "AB", the baseline is "A", the sheet still
            // has changes and "AB" stays as the local draft.
            if (pendingSave_) {
                baseline_ = pendingSave_;
            }
            pendingSave_.reset();
            onControllerChanged();
            // Brings the local draft in line with the new baseline before the sheet may close: it
            // is cleared when the editor still holds the saved text.
            writeDraftNow();
            if (saved == MeetingNoteStatus::submitted) {
                Route::closeRouteOf(this);
                return;
            }
            AppToast::show(
                AppLocalizations::orEnglish(this).eventCalendarTexts().mm_key_note_draft_saved(),
                AppToast::Options{.isSuccess = true});
        }
    }
    if (state.error != shownError_) {
        // Recorded before clearError(), so a state change caused by that call is compared with
        // this error and not with an older one.
        shownError_ = state.error;
        if (state.error && !state.error->isEmpty()) {
            AppToast::show(*state.error, AppToast::Options{.isError = true});
            editorNotifier().clearError();
            return;
        }
    }
    refreshFooter();
}

void MeetingKeyNoteSideSheet::reactToRefactor(const MessageRefactorState& state) {
    if (state.error != shownRefactorError_) {
        shownRefactorError_ = state.error;
        if (state.error && !state.error->isEmpty()) {
            AppToast::show(AppLocalizations::orEnglish(this).report_ai_failed(),
                           AppToast::Options{.isError = true, .subtitle = *state.error});
            container_.read(messageRefactorProvider).clearError();
            return;
        }
    }
    refreshFooter();
}

// Null or blank content leaves the document as it is. Used for the server's note, the local draft
// and the AI's answer; it never touches baseline_, so the caller decides whether the new text
// counts as saved.
void MeetingKeyNoteSideSheet::seedFromContent(const std::optional<QString>& content) {
    if (!content || content->trimmed().isEmpty()) {
        return;
    }
    // Content that does not decode as delta ops is taken as plain text, so a note stored simply as
    // "Budget agreed" still opens.
    const std::optional<QJsonArray> ops = QuillDeltaParser::tryDecodeOps(*content);
    controller_->setDocument(ops ? QuillDeltaParser::documentFromOps(*ops)
                                 : QuillDeltaParser::plainTextDocument(*content));
    controller_->setCaret(0);
    onControllerChanged();
}

// Skips a draft equal to the baseline, as there is nothing to restore, and one that does not
// decode, which seedFromContent() would otherwise show as raw text.
void MeetingKeyNoteSideSheet::restoreLocalDraft() {
    const std::optional<QString> draft = draftStore_->load(minuteId_);
    if (!draft || draft == baseline_ || !QuillDeltaParser::tryDecodeOps(*draft)) {
        return;
    }
    seedFromContent(draft);
}

// Recomputes the flags the footer and the close handling rely on. Without a baseline there are no
// changes, so the sheet does not count as edited while the note loads. Also called directly after
// the baseline moves, when the document itself has not changed.
void MeetingKeyNoteSideSheet::onControllerChanged() {
    hasText_ = !controller_->plainText().trimmed().isEmpty();
    hasChanges_ = baseline_ && editorDeltaJson() != *baseline_;
    scheduleDraftWrite();
    refreshFooter();
}

void MeetingKeyNoteSideSheet::cancelDraftTimer() {
    if (draftTimer_ != 0) {
        container_.timeSource().cancel(draftTimer_);
        draftTimer_ = 0;
    }
}

// Restarts the delay at each edit, so a burst of typing gives one write: edits at 0, 300 and 600
// ms are written once, at 1000 ms.
void MeetingKeyNoteSideSheet::scheduleDraftWrite() {
    cancelDraftTimer();
    draftTimer_ = container_.timeSource().singleShot(draftWriteDelayMs, this, [this] {
        // The shot has fired, so its id is dropped first and writeDraftNow() does not try to
        // cancel it.
        draftTimer_ = 0;
        writeDraftNow();
    });
}

void MeetingKeyNoteSideSheet::writeDraftNow() {
    if (draftTimer_ != 0) {
        cancelDraftTimer();
    }
    // Without a baseline the editor is still empty, and going on would clear a draft kept from an
    // earlier session before restoreLocalDraft() could read it.
    if (discarded_ || !baseline_) {
        return;
    }
    const QString delta = editorDeltaJson();
    // Only text that differs from the baseline and is not blank is worth keeping; in the other
    // cases the stored draft is removed, so it cannot come back at the next opening.
    if (delta != *baseline_ && !controller_->plainText().trimmed().isEmpty()) {
        draftStore_->save(delta, minuteId_);
    } else {
        draftStore_->clear(minuteId_);
    }
}

// Derives the whole footer from the flags and both provider states, so it can be called after any
// change and in any order. A save, a submit or a rewrite in progress blocks the other actions.
void MeetingKeyNoteSideSheet::refreshFooter() {
    const MeetingNoteEditorState& state = editorState();
    const bool refactoring = refactorState().isLoading;
    const bool busy = state.isSavingDraft || state.isSubmitting || refactoring;
    // Generating needs only text, while saving and recording also need a difference from the
    // baseline.
    const bool canSaveDraft = hasText_ && hasChanges_ && !busy;
    const bool canGenerate = hasText_ && !busy;
    saveDraft_->setIsLoading(state.isSavingDraft);
    if (canSaveDraft) {
        saveDraft_->setOnPressed([this] {
            QCoro::Task<void> saving = saveDraftNow();
            Q_UNUSED(saving);
        });
    } else {
        saveDraft_->clearOnPressed();
    }
    // Emptying the editor after a rewrite brings Generate back in place of Record, though
    // aiGenerated_ stays set.
    const bool showRecord = hasText_ && aiGenerated_;
    record_->setVisible(showRecord);
    generate_->setVisible(!showRecord);
    bindSubmitButton(*record_, canSaveDraft, state.isSubmitting, [this] { return recordNow(); });
    generate_->setLoading(refactoring);
    generate_->setEnabled(canGenerate || refactoring);
}

QCoro::Task<void> MeetingKeyNoteSideSheet::saveDraftNow() {
    // Set before the notifier is called, because react() moves the baseline to this text when the
    // saved status arrives. Nothing of the sheet is used after the await.
    pendingSave_ = editorDeltaJson();
    QCoro::Task<void> saving = editorNotifier().saveDraft(*pendingSave_);
    co_await saving;
}

QCoro::Task<void> MeetingKeyNoteSideSheet::recordNow() {
    pendingSave_ = editorDeltaJson();
    QCoro::Task<void> submitting = editorNotifier().submit(*pendingSave_);
    co_await submitting;
}

QCoro::Task<void> MeetingKeyNoteSideSheet::generateNow() {
    if (controller_->plainText().trimmed().isEmpty()) {
        co_return;
    }
    // The sheet can be closed while the AI works; the pointer is then null and the answer is
    // dropped. A missing or blank answer leaves the user's text alone.
    const QPointer<MeetingKeyNoteSideSheet> self(this);
    QCoro::Task<std::optional<QString>> rewriting =
        container_.read(messageRefactorProvider).refactor(editorDeltaJson());
    const std::optional<QString> answer = co_await rewriting;
    if (!self || !answer || answer->trimmed().isEmpty()) {
        co_return;
    }
    seedFromContent(answer);
    // seedFromContent() has already refreshed the footer with the old flag, so it is refreshed
    // again to swap Generate for Record. The baseline has not moved, so the rewrite counts as an
    // unsaved change.
    aiGenerated_ = true;
    refreshFooter();
}

bool MeetingKeyNoteSideSheet::isMutating() const {
    return editorState().isBusy();
}

bool MeetingKeyNoteSideSheet::canSave() const {
    return hasText_;
}

bool MeetingKeyNoteSideSheet::hasChanges() const {
    return hasChanges_;
}

bool MeetingKeyNoteSideSheet::canCommit() const {
    return hasText_ && !refactorState().isLoading;
}

ClosePromptTexts MeetingKeyNoteSideSheet::closePrompt() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    return saveChangesClosePrompt(texts, texts.save_draft(), texts.discard());
}

std::optional<ClosePromptTexts> MeetingKeyNoteSideSheet::blockedClosePrompt() const {
    return draftKeepingClosePrompt(AppLocalizations::orEnglish(this), true);
}

// react() closes the sheet only for a submitted note, so a draft saved while closing is closed
// here. Without a saved status the sheet stays open with its text.
QCoro::Task<void> MeetingKeyNoteSideSheet::onSave() {
    const QPointer<MeetingKeyNoteSideSheet> self(this);
    QCoro::Task<void> saving = saveDraftNow();
    co_await saving;
    if (self && editorState().savedStatus) {
        Route::closeRouteOf(this);
    }
}

void MeetingKeyNoteSideSheet::persistDraftBeforeClose() {
    writeDraftNow();
}

void MeetingKeyNoteSideSheet::onCloseDeclined() {
    cancelDraftTimer();
    // Keeps the destructor and any later write from storing the dropped text again after the clear
    // below.
    discarded_ = true;
    draftStore_->clear(minuteId_);
}

void MeetingKeyNoteSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// The buttons are created with empty texts and get them here, both at construction and on a
// language change.
void MeetingKeyNoteSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    editor_->setPlaceholder(texts.eventCalendarTexts().mm_type_key_note());
    saveDraft_->setText(texts.save_draft());
    record_->setText(texts.eventCalendarTexts().mm_key_note_record());
    generate_->setText(texts.report_ai_generate());
}

QCoro::Task<void> showMeetingKeyNoteSheet(QWidget* context, ProviderContainer& container,
                                          QString minuteId, QString title, bool replaceCurrent) {
    // The popped sheet may contain the context widget, so the navigator becomes the anchor before
    // the pop, and only the anchor is used from then on. Without a navigator nothing is popped and
    // the context stays the anchor.
    QPointer<QWidget> anchor(context);
    if (replaceCurrent) {
        // The sheet takes the place of the one shown: that one closes first.
        Navigator* navigator = Navigator::of(context);
        if (navigator) {
            anchor = navigator;
            navigator->pop();
        }
    }
    if (!anchor) {
        co_return;
    }
    auto* sheet = new MeetingKeyNoteSideSheet(container, std::move(minuteId), std::move(title));
    const double width = ScreenSizeUtil::isDesktopSize(anchor)
                             ? ScreenSizeUtil::getScreenWidth(anchor) * 0.55
                             : ScreenSizeUtil::getScreenWidth(anchor);
    QCoro::Task<QVariant> showing = AppSideSheet::right(anchor, sheet, width);
    co_await showing;
}

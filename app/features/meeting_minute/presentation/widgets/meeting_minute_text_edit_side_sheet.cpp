/*
 * Builds and runs the two text editing side sheets, transcript and summary, on one shared base.
 * Typing updates small boolean providers (has text, has changes), and their listeners refresh the
 * Save button and the preview. Save hands the trimmed text to the subclass's notifier, whose state
 * comes back through react(), which shows the toasts and closes the sheet on success. The
 * subclasses supply the notifier, the save call and the texts, and must call setUp() from their
 * own constructors. The two show functions at the end open a sheet and wait until it closes.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_text_edit_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/grapheme_safe_input_formatter.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/fields/text_input_filter.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_sheet_route.h"
#include "features/meeting_minute/presentation/widgets/template_document_view.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/side_sheet/sheet_insets.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "framework/state/value_notifier.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Written only by the sheet's text listener and mode toggle; gone when no sheet watches.
const NotifierProvider<ValueNotifier<bool>> transcriptHasTextProvider({.name = "transcriptHasText",
                                                                       .autoDispose = true});
// Each kind of sheet has one set of flags per container, not one per minute. Two open sheets of
// the same kind would share them.
const NotifierProvider<ValueNotifier<bool>>
    transcriptHasChangesProvider({.name = "transcriptHasChanges", .autoDispose = true});
const NotifierProvider<ValueNotifier<bool>> summaryHasTextProvider({.name = "summaryHasText",
                                                                    .autoDispose = true});
const NotifierProvider<ValueNotifier<bool>> summaryHasChangesProvider({.name = "summaryHasChanges",
                                                                       .autoDispose = true});
const NotifierProvider<ValueNotifier<bool>> summaryPreviewProvider({.name = "summaryPreview",
                                                                    .autoDispose = true});

// Opaque grey as ARGB. QColor::name() leaves the alpha out, so the hint's style sheet receives
// "#9e9e9e".
constexpr QRgb kTextEditHintGrey = 0xFF9E9E9E;

// Makes one half of the Edit/Preview toggle. The two buttons are not in an exclusive group, so
// refreshPreview() sets the checked state of both.
QPushButton* textEditModeSegment(const QString& name, QWidget* parent) {
    auto* segment = new QPushButton(parent);
    segment->setObjectName(name);
    segment->setCheckable(true);
    segment->setCursor(Qt::PointingHandCursor);
    segment->setFixedHeight(32);
    applyTextStyle(segment, appTextTheme(segment).bodyCompactMedium);
    return segment;
}

} // namespace

// Only stores its arguments. The widgets wait for setUp(), because building them calls virtual
// methods that the subclass does not yet provide at this point.
MeetingMinuteTextEditSideSheet::MeetingMinuteTextEditSideSheet(ProviderContainer& container,
                                                               QString minuteId, QString text,
                                                               Flags flags, QWidget* parent)
    : QWidget(parent), ComposerCloseMixin(this), container_(container),
      minuteId_(std::move(minuteId)), baseline_(std::move(text)), flags_(flags) {
}

MeetingMinuteTextEditSideSheet::~MeetingMinuteTextEditSideSheet() = default;

// The order counts: the field gets its text before textChanged is connected, the flags are
// listened to before anything can write them, and the labels are filled in by retranslate() once
// all the widgets exist. The two refresh calls at the end bring Save and the toggle in line with
// the starting flags.
void MeetingMinuteTextEditSideSheet::setUp() {
    auto* content = new QWidget();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout();
    title_ = new ElidedLabel(QString(), content);
    title_->setObjectName(QStringLiteral("textEditTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitle);
    header->addWidget(title_, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), content);
    close_->setObjectName(QStringLiteral("textEditClose"));
    close_->setIconSize(20);
    close_->setCursor(Qt::PointingHandCursor);
    // The icon uses the close mixin's action instead of calling closeMeetingMinuteSheet() directly
    // as the saved path does.
    close_->setOnTap(closeAction());
    header->addWidget(close_);
    layout->addLayout(header);

    // The toggle exists only when the subclass passed a preview flag. Later code tests the same
    // flag before it touches the mode buttons or the preview widgets, so the two conditions must
    // stay the same.
    if (flags_.preview) {
        auto* toggle = new QHBoxLayout();
        toggle->setSpacing(0);
        editMode_ = textEditModeSegment(QStringLiteral("textEditModeEdit"), content);
        previewMode_ = textEditModeSegment(QStringLiteral("textEditModePreview"), content);
        connect(editMode_, &QPushButton::clicked, this, [this] { onModeChanged(false); });
        connect(previewMode_, &QPushButton::clicked, this, [this] { onModeChanged(true); });
        toggle->addWidget(editMode_);
        toggle->addWidget(previewMode_);
        toggle->addStretch(1);
        layout->addLayout(toggle);
    }

    auto* box = new QFrame(content);
    box->setObjectName(QStringLiteral("textEditBox"));
    // The selector names this one frame, so the border is not inherited by the widgets inside it.
    box->setStyleSheet(QStringLiteral("#textEditBox { border: 1px solid %1; border-radius: 5px; }")
                           .arg(appColors(this).fieldBorder.name()));
    auto* boxColumn = new QVBoxLayout(box);
    // One pixel on each side keeps the pages from covering the border line.
    boxColumn->setContentsMargins(1, 1, 1, 1);
    pages_ = new QStackedWidget(box);
    field_ = new QPlainTextEdit(pages_);
    field_->setObjectName(QStringLiteral("textEditField"));
    field_->setFrameShape(QFrame::NoFrame);
    applyTextStyle(field_, appTextTheme(field_).bodyMedium);
    // Set before textChanged is connected below, so loading the text does not count as an edit.
    // The flags therefore stay false until the first real change.
    field_->setPlainText(baseline_);
    field_->document()->setDocumentMargin(12);
    new TextInputFilter(field_, {TextInputFilter::shared(GraphemeSafeInputFormatter::instance()),
                                 TextInputFilter::shared(MyanmarSyllableFormatter::instance())});
    pages_->addWidget(field_);
    if (flags_.preview) {
        preview_ = new QScrollArea(pages_);
        preview_->setObjectName(QStringLiteral("textEditPreview"));
        preview_->setWidgetResizable(true);
        preview_->setFrameShape(QFrame::NoFrame);
        auto* shown = new QWidget(preview_);
        auto* column = new QVBoxLayout(shown);
        column->setContentsMargins(12, 12, 12, 12);
        // The rendered document and the grey hint share one column; refreshPreview() shows one and
        // hides the other depending on whether the field is blank.
        previewDocument_ = new TemplateDocumentView(shown);
        column->addWidget(previewDocument_);
        previewHint_ = new QLabel(shown);
        previewHint_->setObjectName(QStringLiteral("textEditPreviewHint"));
        applyTextStyle(previewHint_, appTextTheme(previewHint_).bodyMedium);
        previewHint_->setStyleSheet(
            QStringLiteral("color: %1;").arg(QColor::fromRgba(kTextEditHintGrey).name()));
        column->addWidget(previewHint_, 0, Qt::AlignTop | Qt::AlignLeft);
        column->addStretch(1);
        preview_->setWidget(shown);
        pages_->addWidget(preview_);
    }
    boxColumn->addWidget(pages_);
    layout->addWidget(box, 1);

    footer_ = new QHBoxLayout();
    save_ = new CommonButton(QString(), content);
    save_->setObjectName(QStringLiteral("textEditSave"));
    save_->setButtonHeight(44);
    // showEvent() addresses the footer by index: this spacer must stay item 0 and the Save button
    // item 1.
    footer_->addStretch(0);
    footer_->addWidget(save_, 1);
    layout->addLayout(footer_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SheetInsets(content, false, this));

    // Listening keeps the flags alive while the sheet is open; they start false.
    for (const auto* provider : {flags_.hasText, flags_.hasChanges, flags_.preview}) {
        // The transcript sheet passes null for the preview flag.
        if (provider) {
            container_.listen(*provider, this, [this] {
                refreshSave();
                refreshPreview();
            });
        }
    }
    connect(field_, &QPlainTextEdit::textChanged, this,
            &MeetingMinuteTextEditSideSheet::onControllerChanged);
    // Virtual, and it reaches the subclass's version only because setUp() runs from the subclass's
    // constructor. From here on, notifier changes arrive in react().
    listenToNotifier();
    ComposerRouteGuard::install(*this);
    retranslate();
    refreshSave();
    refreshPreview();
}

// A null provider reads as false, which is how a sheet without a preview is never in preview mode.
bool MeetingMinuteTextEditSideSheet::flag(
    const NotifierProvider<ValueNotifier<bool>>* provider) const {
    return provider && container_.read(*provider).state();
}

bool MeetingMinuteTextEditSideSheet::hasText() const {
    return flag(flags_.hasText);
}

bool MeetingMinuteTextEditSideSheet::hasUnsavedChanges() const {
    return flag(flags_.hasChanges);
}

bool MeetingMinuteTextEditSideSheet::isPreview() const {
    return flag(flags_.preview);
}

// Compares trimmed texts, so spaces or line breaks at the ends are no change. With a baseline of
// "Hi ", typing "Hi" gives text and no changes, "Hi!" gives both, and an empty field gives changes
// without text. Save is offered only in the second case.
void MeetingMinuteTextEditSideSheet::onControllerChanged() {
    const QString trimmed = field_->toPlainText().trimmed();
    const bool text = !trimmed.isEmpty();
    const bool changes = trimmed != baseline_.trimmed();
    // Each written only when it changes.
    if (text != hasText()) {
        container_.read(*flags_.hasText).set(text);
    }
    if (changes != hasUnsavedChanges()) {
        container_.read(*flags_.hasChanges).set(changes);
    }
    if (isPreview()) {
        refreshPreview();
    }
}

// Does nothing on a sheet without a preview. The mode lives in the provider, and the widgets are
// then brought in line with it.
void MeetingMinuteTextEditSideSheet::onModeChanged(bool preview) {
    if (!flags_.preview) {
        return;
    }
    if (preview) {
        field_->clearFocus();
    }
    container_.read(*flags_.preview).set(preview);
    // Needed even when the flag keeps its value. Clicking the segment that is already active makes
    // Qt uncheck it, and no change of the flag would follow to check it again.
    refreshPreview();
}

// Brings the toggle, the visible page and the rendered text in line with the preview flag. It can
// run several times for one edit, from the flag listeners and from onControllerChanged(), so
// repeating it must have no further effect.
void MeetingMinuteTextEditSideSheet::refreshPreview() {
    if (!flags_.preview) {
        return;
    }
    const bool preview = isPreview();
    editMode_->setChecked(!preview);
    previewMode_->setChecked(preview);
    const QColor accent = appColors(this).brandText;
    const QString selected =
        QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; "
                       "padding: 0 16px; }")
            .arg(accent.name());
    const QString plain = QStringLiteral("QPushButton { background: transparent; color: %1; "
                                         "border: 1px solid %1; padding: 0 16px; }")
                              .arg(accent.name());
    editMode_->setStyleSheet(preview ? plain : selected);
    previewMode_->setStyleSheet(preview ? selected : plain);
    // The cast gives both branches one type; the conditional operator does not find the common
    // base of two different widget pointers by itself.
    pages_->setCurrentWidget(preview ? static_cast<QWidget*>(preview_) : field_);
    if (!preview) {
        return;
    }
    // The preview shows the field's text untrimmed, while Save sends it trimmed. Trimming here
    // only decides whether there is something to render.
    const QString text = field_->toPlainText();
    const bool blank = text.trimmed().isEmpty();
    previewDocument_->setVisible(!blank);
    previewHint_->setVisible(blank);
    // Skips setting the same text again, as when a flag changes but the text does not.
    if (!blank && previewDocument_->markdown() != text) {
        previewDocument_->setMarkdown(text);
    }
}

// Save needs text, a difference from the baseline and a state that is not yet saved. Emptying a
// field that held text sets the changes flag but leaves Save unavailable. The running state is
// passed separately, so the button can tell a save in progress from one that is not allowed.
void MeetingMinuteTextEditSideSheet::refreshSave() {
    const MeetingMinuteTextEditState& state = editNotifier().state();
    bindSubmitButton(*save_, hasText() && hasUnsavedChanges() && !state.saved, state.isSaving,
                     [this] { return onSave(); });
}

// Handles every state the notifier reports. Success and errors are acted on when they first
// appear, by comparing with what was seen last, so an unrelated state change does not repeat a
// toast or a close.
void MeetingMinuteTextEditSideSheet::react(const MeetingMinuteTextEditState& state) {
    refreshSave();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (state.saved && !wasSaved_) {
        // Set before the toast and the close, so another state that still says saved does not run
        // this branch a second time.
        wasSaved_ = true;
        AppToast::show(savedText(texts), AppToast::Options{.isSuccess = true});
        // Saved: closes without asking the guard.
        closeMeetingMinuteSheet(this);
        return;
    }
    wasSaved_ = state.saved;
    // The error is remembered before the toast and before clearError(), so a state change caused
    // by that call is compared with the newest error. Once the error has gone back to empty, the
    // same message can be shown again after another failed attempt.
    if (state.error != shownError_) {
        shownError_ = state.error;
        if (state.error && !state.error->isEmpty()) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error),
                           AppToast::Options{.isError = true});
            editNotifier().clearError();
        }
    }
}

// Read from the notifier on each call instead of being kept in a field, so it agrees with what
// refreshSave() passes to the button.
bool MeetingMinuteTextEditSideSheet::isMutating() const {
    return editNotifier().state().isSaving;
}

// Looks at the text only; whether anything was changed is answered separately by hasChanges().
bool MeetingMinuteTextEditSideSheet::canSave() const {
    return hasText();
}

bool MeetingMinuteTextEditSideSheet::hasChanges() const {
    return hasUnsavedChanges();
}

ClosePromptTexts MeetingMinuteTextEditSideSheet::closePrompt() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    return saveChangesClosePrompt(texts, texts.save(), texts.discard());
}

// Takes the text from the field at the moment of saving and trims both ends, the same form
// onControllerChanged() compares. Success and failure are not reported here; they arrive as
// notifier state in react().
QCoro::Task<void> MeetingMinuteTextEditSideSheet::onSave() {
    // The sheet stays open; the saved reaction closes it.
    QCoro::Task<void> saving = saveText(field_->toPlainText().trimmed());
    co_await saving;
}

void MeetingMinuteTextEditSideSheet::closeWithoutSaving() {
    closeMeetingMinuteSheet(this);
}

// On desktop the spacer takes all the spare width and pushes the fixed-width button to the right.
// Otherwise the spacer gets none and the button fills the row. This is worked out each time the
// sheet is shown.
void MeetingMinuteTextEditSideSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Known once the sheet is in the window: 150 px at the right on desktop sizes, else the
    // sheet's width.
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    footer_->setStretch(0, desktop ? 1 : 0);
    footer_->setStretch(1, desktop ? 0 : 1);
    save_->setButtonWidth(desktop ? std::optional<qreal>(150) : std::nullopt);
}

void MeetingMinuteTextEditSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // title_ is null until setUp() has started, so a language change before that has no labels to
    // update.
    if (event->type() == QEvent::LanguageChange && title_) {
        retranslate();
    }
}

// Sets every text that depends on the language. setUp() creates the title and Save with empty
// strings and relies on this for their first texts too.
void MeetingMinuteTextEditSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setFullText(titleText(texts));
    field_->setPlaceholderText(hintText(texts));
    // A screen reader names the box by what it edits; the hint goes once text is typed.
    field_->setAccessibleName(titleText(texts));
    save_->setText(texts.save());
    if (flags_.preview) {
        editMode_->setText(texts.meetingMinuteTexts().mm_mode_edit());
        previewMode_->setText(texts.meetingMinuteTexts().mm_mode_preview());
        previewHint_->setText(hintText(texts));
    }
}

// ---- Edit Transcript ----

EditTranscriptSideSheet::EditTranscriptSideSheet(ProviderContainer& container, QString transcript,
                                                 QString minuteId, qint64 recordingSeconds,
                                                 QWidget* parent)
    : MeetingMinuteTextEditSideSheet(
          container, std::move(minuteId), std::move(transcript),
          Flags{&transcriptHasTextProvider, &transcriptHasChangesProvider, nullptr}, parent),
      recordingSeconds_(recordingSeconds) {
    setObjectName(QStringLiteral("editTranscriptSideSheet"));
    // Runs last, when recordingSeconds_ is set and the overrides of this class are in force.
    // Called from the base constructor, it would reach pure virtual methods.
    setUp();
}

// The provider is looked up by minute id. listenToNotifier() and saveText() use the same key, so
// the state that is watched is the state the save changes.
MeetingMinuteTextEditNotifier& EditTranscriptSideSheet::editNotifier() const {
    return container_.read(meetingMinuteTranscriptEditProvider(minuteId_));
}

void EditTranscriptSideSheet::listenToNotifier() {
    container_.listen(meetingMinuteTranscriptEditProvider(minuteId_), this,
                      [this](const MeetingMinuteTextEditState& state) { react(state); });
}

// The recording time given at construction goes along with the text unchanged.
QCoro::Task<void> EditTranscriptSideSheet::saveText(QString trimmed) {
    QCoro::Task<void> saving = container_.read(meetingMinuteTranscriptEditProvider(minuteId_))
                                   .save(recordingSeconds_, trimmed);
    co_await saving;
}

QString EditTranscriptSideSheet::titleText(const AppLocalizations& texts) const {
    return texts.meetingMinuteTexts().mm_edit_transcript();
}

QString EditTranscriptSideSheet::hintText(const AppLocalizations& texts) const {
    return texts.meetingMinuteTexts().mm_write_transcript_hint();
}

QString EditTranscriptSideSheet::savedText(const AppLocalizations& texts) const {
    return texts.meetingMinuteTexts().mm_transcript_saved();
}

// ---- Edit Summary ----

EditSummarySideSheet::EditSummarySideSheet(ProviderContainer& container, QString summary,
                                           QString minuteId, QWidget* parent)
    : MeetingMinuteTextEditSideSheet(
          container, std::move(minuteId), std::move(summary),
          Flags{&summaryHasTextProvider, &summaryHasChangesProvider, &summaryPreviewProvider},
          parent) {
    setObjectName(QStringLiteral("editSummarySideSheet"));
    // Here the preview flag is not null, so setUp() also builds the toggle and the preview page.
    setUp();
}

// Separate from the transcript's provider, so saving one text of a minute does not set the saving
// state of the other.
MeetingMinuteTextEditNotifier& EditSummarySideSheet::editNotifier() const {
    return container_.read(meetingMinuteSummaryEditProvider(minuteId_));
}

void EditSummarySideSheet::listenToNotifier() {
    container_.listen(meetingMinuteSummaryEditProvider(minuteId_), this,
                      [this](const MeetingMinuteTextEditState& state) { react(state); });
}

// Unlike the transcript, only the text is sent.
QCoro::Task<void> EditSummarySideSheet::saveText(QString trimmed) {
    QCoro::Task<void> saving =
        container_.read(meetingMinuteSummaryEditProvider(minuteId_)).save(trimmed);
    co_await saving;
}

QString EditSummarySideSheet::titleText(const AppLocalizations& texts) const {
    return texts.meetingMinuteTexts().mm_edit_summary();
}

QString EditSummarySideSheet::hintText(const AppLocalizations& texts) const {
    return texts.meetingMinuteTexts().mm_write_summary_hint();
}

QString EditSummarySideSheet::savedText(const AppLocalizations& texts) const {
    return texts.meetingMinuteTexts().mm_summary_saved();
}

namespace {

// Just over half of the window on desktop, else all of it: if a 1600 px window counts as desktop
// the sheet gets 880 px, while a 400 px window gives 400. The window's width is used, not that of
// the widget that opens the sheet. A null context gives 0.
double textEditSheetWidth(const QWidget* context) {
    const QWidget* window = context ? context->window() : nullptr;
    const double width = window ? window->width() : 0;
    return ScreenSizeUtil::isDesktopSize(context) ? width * 0.55 : width;
}

} // namespace

// The sheet is created without a parent and handed to AppSideSheet. Whatever value the sheet
// closes with is dropped, so a caller learns only that it has closed, not whether the text was
// saved.
QCoro::Task<void> showEditTranscriptSheet(QWidget* context, ProviderContainer& container,
                                          QString transcript, QString minuteId,
                                          qint64 recordingSeconds) {
    auto* sheet = new EditTranscriptSideSheet(container, std::move(transcript), std::move(minuteId),
                                              recordingSeconds);
    QCoro::Task<QVariant> showing =
        AppSideSheet::right(context, sheet, textEditSheetWidth(context));
    co_await showing;
}

// Works like the transcript version, without a recording time.
QCoro::Task<void> showEditSummarySheet(QWidget* context, ProviderContainer& container,
                                       QString summary, QString minuteId) {
    auto* sheet = new EditSummarySideSheet(container, std::move(summary), std::move(minuteId));
    QCoro::Task<QVariant> showing =
        AppSideSheet::right(context, sheet, textEditSheetWidth(context));
    co_await showing;
}

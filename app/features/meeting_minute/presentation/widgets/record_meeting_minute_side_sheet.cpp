/*
 * Builds the two-step record sheet and keeps it in line with the state of one notifier, found in
 * the container by the sheet's key. The constructor creates the widgets for both steps, subscribes
 * and applies the current state; from then on each state passes through apply, which restyles the
 * steps, swaps the buttons and reports errors. Clicks run coroutines that call the notifier or
 * open a further sheet on top. As the sheet can be destroyed while such a coroutine waits, each
 * one that uses it after a wait checks a QPointer first.
 */
#include "features/meeting_minute/presentation/widgets/record_meeting_minute_side_sheet.h"

#include "common_widget/buttons/ai_gradient_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/meeting_minute/presentation/widgets/edit_transcription_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_sheet_route.h"
#include "features/meeting_minute/presentation/widgets/summarize_with_ai_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/transcript_paragraph_view.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kRecordSkipBorder = 0xFF1D2AA6;
const char kRecordPillIconProperty[] = "pillIcon";
const char kRecordPillLabelProperty[] = "pillLabel";

// Builds a rounded step marker with an icon and a label, both still without colour or text:
// stylePill colours them and retranslate fills in the label. The object name must be unique in the
// sheet, since stylePill uses it as the style sheet selector.
QWidget* recordStepPill(const QString& iconAsset, const QString& name, QWidget* parent) {
    auto* pill = new QWidget(parent);
    pill->setObjectName(name);
    pill->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(6);
    auto* icon = new CommonSvg(iconAsset, pill);
    icon->setSize(14, 14);
    row->addWidget(icon);
    auto* label = new QLabel(pill);
    applyTextStyle(label, appTextTheme(label).captionSemiBold);
    row->addWidget(label);
    // The child widgets are kept as properties of the pill, so later code can reach them from the
    // pill pointer alone. They are stored as QObject* and cast back with qobject_cast, which gives
    // null on a missing or different type.
    pill->setProperty(kRecordPillIconProperty, QVariant::fromValue<QObject*>(icon));
    pill->setProperty(kRecordPillLabelProperty, QVariant::fromValue<QObject*>(label));
    return pill;
}

// Returns null for a widget that recordStepPill did not make, but the pill itself must not be
// null.
QLabel* recordPillLabel(QWidget* pill) {
    return qobject_cast<QLabel*>(pill->property(kRecordPillLabelProperty).value<QObject*>());
}

} // namespace

RecordMeetingMinuteSideSheet::RecordMeetingMinuteSideSheet(ProviderContainer& container,
                                                           RecordMeetingMinuteSheetKey key,
                                                           QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    setObjectName(QStringLiteral("recordMeetingMinuteSideSheet"));
    const QColor accentColor = QColor::fromRgba(accent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("recordMeetingMinuteTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitle);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(accentColor.name()));
    // Margins by the layout: a style sheet on the label would drop its own.
    auto* titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(24, 20, 24, 16);
    titleRow->addWidget(title_);
    layout->addLayout(titleRow);
    layout->addWidget(new CommonDivider(this));

    auto* body = new QVBoxLayout();
    body->setContentsMargins(24, 20, 24, 16);
    body->setSpacing(12);
    auto* steps = new QHBoxLayout();
    steps->setSpacing(0);
    pillOne_ = recordStepPill(QStringLiteral("assets/icons/lucide/file-text.svg"),
                              QStringLiteral("recordStepOne"), this);
    pillTwo_ = recordStepPill(QStringLiteral("assets/icons/lucide/sparkles.svg"),
                              QStringLiteral("recordStepTwo"), this);
    line_ = new QWidget(this);
    line_->setObjectName(QStringLiteral("recordStepLine"));
    line_->setAttribute(Qt::WA_StyledBackground);
    line_->setFixedSize(40, 1);
    steps->addWidget(pillOne_);
    steps->addWidget(line_, 0, Qt::AlignVCenter);
    steps->addWidget(pillTwo_);
    steps->addStretch(1);
    body->addLayout(steps);

    question_ = new QLabel(this);
    question_->setObjectName(QStringLiteral("recordQuestion"));
    question_->setWordWrap(true);
    applyTextStyle(question_, appTextTheme(question_).bodyLargeBold);
    body->addWidget(question_);
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName(QStringLiteral("recordSubtitle"));
    subtitle_->setWordWrap(true);
    applyTextStyle(subtitle_, appTextTheme(subtitle_).bodyCompact);
    subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(appColors(this).mutedText.name()));
    body->addWidget(subtitle_);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("recordTranscriptBox"));
    box->setStyleSheet(QStringLiteral("#recordTranscriptBox { border: 1px solid %1; "
                                      "border-radius: 8px; }")
                           .arg(appColors(this).fieldBorder.name()));
    auto* boxColumn = new QVBoxLayout(box);
    // One pixel on each side keeps the label and the paragraphs off the box's own border.
    boxColumn->setContentsMargins(1, 1, 1, 1);
    boxColumn->setSpacing(0);
    boxLabel_ = new QLabel(box);
    boxLabel_->setObjectName(QStringLiteral("recordTranscriptLabel"));
    applyTextStyle(boxLabel_, appTextTheme(boxLabel_).bodyCompactSemiBold);
    // The tint is written out as rgba channels below, because QColor::name() gives #RRGGBB and
    // would lose the alpha. The 7 px corners there follow the inside of the box: 8 px radius less
    // the 1 px border.
    QColor tint = accentColor;
    tint.setAlphaF(0.08);
    boxLabel_->setStyleSheet(
        QStringLiteral("background: rgba(%1, %2, %3, %4); color: %5; padding: 10px 12px; "
                       "border-top-left-radius: 7px; border-top-right-radius: 7px;")
            .arg(tint.red())
            .arg(tint.green())
            .arg(tint.blue())
            .arg(tint.alphaF())
            .arg(accentColor.name()));
    boxColumn->addWidget(boxLabel_);
    paragraphs_ = new TranscriptParagraphView(box);
    paragraphs_->setObjectName(QStringLiteral("recordTranscriptParagraphs"));
    boxColumn->addWidget(paragraphs_, 1);
    body->addWidget(box, 1);
    layout->addLayout(body, 1);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("recordFooter"));
    // A plain QWidget needs this attribute to paint the border its style sheet asks for.
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(QStringLiteral("#recordFooter { border-top: 1px solid %1; }")
                              .arg(appColors(this).divider.name()));
    auto* actions = new QHBoxLayout(footer);
    actions->setContentsMargins(24, 12, 24, 16);
    actions->setSpacing(12);
    actions->addStretch(1);
    skip_ = new CommonOutlinedButton(QString(), footer);
    skip_->setObjectName(QStringLiteral("recordSkipButton"));
    skip_->setBorderColor(QColor::fromRgba(kRecordSkipBorder));
    skip_->setButtonHeight(44);
    skip_->setButtonWidth(140);
    actions->addWidget(skip_);

    edit_ = new CommonButton(QString(), footer);
    edit_->setObjectName(QStringLiteral("recordEditButton"));
    auto* editContent = new QWidget();
    auto* editRow = new QHBoxLayout(editContent);
    editRow->setContentsMargins(16, 0, 16, 0);
    editRow->setSpacing(8);
    auto* editIcon =
        new CommonSvg(QStringLiteral("assets/icons/lucide/file-text.svg"), editContent);
    editIcon->setSize(16, 16);
    editIcon->setColor(Qt::white);
    editRow->addWidget(editIcon);
    editLabel_ = new QLabel(editContent);
    applyTextStyle(editLabel_, appTextTheme(editLabel_).labelLarge);
    editLabel_->setStyleSheet(QStringLiteral("color: white;"));
    editRow->addWidget(editLabel_);
    edit_->setChild(editContent);
    edit_->setButtonHeight(44);
    // The returned task is dropped here and in the other click handlers. A QCoro task starts at
    // once and runs to its end without anyone awaiting it, so the click returns at the first wait.
    edit_->setOnPressed([this] { onEdit(); });
    actions->addWidget(edit_);

    summarize_ = new AiGradientButton(footer);
    summarize_->setObjectName(QStringLiteral("recordSummarizeButton"));
    summarize_->setFixedHeight(44);
    connect(summarize_, &QAbstractButton::clicked, this, [this] { onSummarize(); });
    actions->addWidget(summarize_);
    layout->addWidget(footer);

    // Fills in the texts before any state is known: shownStep_ is still empty, so the wording of
    // the first step is used until apply sets the real one.
    retranslate();
    // The subscription is tied to this widget as its context. The current state is then applied by
    // hand, so the sheet is complete before the first change arrives.
    container_.listen(recordMeetingMinuteNotifierProvider(key_), this,
                      [this](const RecordMeetingMinuteState& state) { apply(state); });
    apply(notifier().state());
}

RecordMeetingMinuteSideSheet::~RecordMeetingMinuteSideSheet() = default;

// Looked up anew on each call instead of being stored, so the container stays the one owner of the
// lookup and key_ must not change during the sheet's life.
RecordMeetingMinuteNotifier& RecordMeetingMinuteSideSheet::notifier() const {
    return container_.read(recordMeetingMinuteNotifierProvider(key_));
}

// Reads the flag that stylePill left on the widget, so it tells what is shown, not what the
// notifier's state says.
bool RecordMeetingMinuteSideSheet::isPillActive(int step) const {
    QWidget* pill = stepPill(step);
    return pill && pill->property("active").toBool();
}

// Sets the "active" property together with the look, which keeps isPillActive in step with the
// screen. The #name selector limits the background to the pill; its label gets a transparent
// background of its own, so the tint shows through it.
void RecordMeetingMinuteSideSheet::stylePill(QWidget* pill, bool active) {
    const QColor accentColor = QColor::fromRgba(accent);
    const QColor color = active ? accentColor : appColors(this).mutedText;
    QColor background = accentColor;
    background.setAlphaF(0.1);
    pill->setProperty("active", active);
    pill->setStyleSheet(
        active ? QStringLiteral("#%1 { background: rgba(%2, %3, %4, 0.1); border-radius: 12px; }")
                     .arg(pill->objectName())
                     .arg(background.red())
                     .arg(background.green())
                     .arg(background.blue())
               : QStringLiteral("#%1 { background: transparent; }").arg(pill->objectName()));
    if (auto* icon =
            qobject_cast<CommonSvg*>(pill->property(kRecordPillIconProperty).value<QObject*>())) {
        icon->setColor(color);
    }
    if (QLabel* label = recordPillLabel(pill)) {
        label->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    }
}

// Brings the widgets in line with a state. It may be called any number of times with the same
// state: the step styling and the error toast run on a change only, while the transcript, the
// buttons and the loading flag are simply set again.
void RecordMeetingMinuteSideSheet::apply(const RecordMeetingMinuteState& state) {
    const bool summarizeStep = state.step == RecordMeetingMinuteStep::summarize;
    // An empty shownStep_ differs from any step, so the first call does the full styling.
    if (shownStep_ != state.step) {
        shownStep_ = state.step;
        // The first pill is active in both steps, as step one is reached from the start; the
        // second pill and the line take the accent with the summarize step.
        stylePill(pillOne_, true);
        stylePill(pillTwo_, summarizeStep);
        line_->setStyleSheet(
            QStringLiteral("background: %1;")
                .arg((summarizeStep ? QColor::fromRgba(accent) : appColors(this).divider).name()));
        // Must follow the assignment of shownStep_, because retranslate chooses the question,
        // subtitle and box label by it.
        retranslate();
    }
    paragraphs_->setTranscript(state.transcript);
    const bool busy = state.isSummarizing || state.isSaving;
    // While a summary or a save runs, the skip button has no handler, so a second click cannot
    // start another save. The next idle state puts the handler back.
    if (busy) {
        skip_->clearOnPressed();
    } else {
        skip_->setOnPressed([this] { onSkip(); });
    }
    // Edit and summarize take turns in the same footer: edit in the first step, summarize in the
    // second. Skip stays visible in both and onSkip decides by the step.
    edit_->setVisible(!summarizeStep);
    summarize_->setVisible(summarizeStep);
    summarize_->setLoading(busy);

    // Also reports failures while the summary sheet lies on top.
    if (state.error != shownError_) {
        // Remembering the error first means that later states with the same error show no second
        // toast. A state without an error resets it, so the sequence "x", none, "x" shows two
        // toasts, while "x", "x" shows one.
        shownError_ = state.error;
        if (state.error && !state.error->isEmpty()) {
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error),
                           AppToast::Options{.isError = true});
        }
    }
}

void RecordMeetingMinuteSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Sets each text from the current language and the step last shown. It serves both a language
// change and a step change, so a new label needs its text set here and nowhere else.
void RecordMeetingMinuteSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool summarizeStep = shownStep_ == RecordMeetingMinuteStep::summarize;
    title_->setText(texts.meetingMinuteTexts().mm_record_title());
    // Not checked for null: both pills come from recordStepPill, which stores the label.
    recordPillLabel(pillOne_)->setText(texts.meetingMinuteTexts().mm_step_one_of_two());
    recordPillLabel(pillTwo_)->setText(texts.meetingMinuteTexts().mm_step_two_of_two());
    question_->setText(summarizeStep ? texts.meetingMinuteTexts().mm_question_summarize()
                                     : texts.meetingMinuteTexts().mm_question_edit_transcript());
    subtitle_->setText(summarizeStep ? texts.meetingMinuteTexts().mm_subtitle_summarize()
                                     : texts.meetingMinuteTexts().mm_subtitle_edit_transcript());
    boxLabel_->setText(summarizeStep ? texts.meetingMinuteTexts().mm_transcription()
                                     : texts.meetingMinuteTexts().mm_edit_transcription());
    skip_->setText(texts.meetingMinuteTexts().mm_skip_for_now());
    editLabel_->setText(texts.meetingMinuteTexts().mm_edit_transcript());
    summarize_->setText(texts.meetingMinuteTexts().mm_summarize_with_ai());
    // The new text can need another width, so the layout is told to ask the button for its size
    // again.
    summarize_->updateGeometry();
}

// Does two things by step: in the review step it only moves on and leaves the transcript as it is;
// in the summarize step it saves without starting a summary and closes the sheet.
QCoro::Task<void> RecordMeetingMinuteSideSheet::onSkip() {
    RecordMeetingMinuteNotifier& flow = notifier();
    if (flow.state().step == RecordMeetingMinuteStep::reviewTranscript) {
        flow.goToSummarizeStep();
        co_return;
    }
    // Taken before the wait, since the sheet may be gone when the save returns. The check on self
    // must come before any use of a member after that point.
    QPointer<RecordMeetingMinuteSideSheet> self(this);
    QCoro::Task<bool> saving = flow.save();
    const bool saved = co_await saving;
    // A save that returns false leaves the sheet open, so the user can try again.
    if (saved && self) {
        closeMeetingMinuteSheet(self);
    }
}

// Opens the editor with the transcript as it is now and waits for the result. No value means that
// the edit was given up, and the sheet stays in the first step with its text unchanged.
QCoro::Task<void> RecordMeetingMinuteSideSheet::onEdit() {
    QPointer<RecordMeetingMinuteSideSheet> self(this);
    const QString transcript = notifier().state().transcript;
    QCoro::Task<std::optional<QString>> editing =
        showEditTranscriptionSheet(this, container_, transcript);
    const std::optional<QString> edited = co_await editing;
    if (!edited || !self) {
        co_return;
    }
    // The notifier is fetched after the wait and through self, so no reference is held while the
    // editor is open.
    RecordMeetingMinuteNotifier& flow = self->notifier();
    // The edited text goes in before the step changes, so the summarize step starts with the new
    // transcript.
    flow.applyEditedTranscript(*edited);
    flow.goToSummarizeStep();
}

QCoro::Task<void> RecordMeetingMinuteSideSheet::onSummarize() {
    // A click that comes while the button cannot be pressed ends here, before a second summary is
    // started or a second sheet opened.
    if (!summarize_->canPress()) {
        co_return;
    }
    QPointer<RecordMeetingMinuteSideSheet> self(this);
    // Not awaited: the summary sheet shows the wait.
    notifier().summarize();
    // The summary sheet gets the same key, so it can find the same notifier and follow the run
    // started above.
    QCoro::Task<bool> showing = showSummarizeWithAiSheet(key_, this, container_);
    const bool finished = co_await showing;
    // This sheet closes only when the summary sheet reports true; on false it stays in the
    // summarize step.
    if (finished && self) {
        closeMeetingMinuteSheet(self);
    }
}

QCoro::Task<void> showRecordMeetingMinuteSheet(QWidget* context, ProviderContainer& container,
                                               RecordMeetingMinuteSheetKey key) {
    // Created without a parent and handed to the side sheet, which shows it as its content. The
    // key is moved in, so it must not be read here afterwards.
    auto* sheet = new RecordMeetingMinuteSideSheet(container, std::move(key));
    QCoro::Task<QVariant> showing =
        AppSideSheet::right(context, sheet, meetingMinuteSheetWidth(context));
    // The result value is ignored: callers learn that the sheet has closed, not whether anything
    // was saved.
    co_await showing;
}

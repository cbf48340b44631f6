/*
 * Shows a transcript in a rich-text editor and hands the edited plain text back as the side
 * sheet's result. Each change in the controller is copied to the notifier, whose state decides
 * whether Confirm works, whether the text counts as changed and whether it can be saved. The
 * button and the save path of the close prompt both end in confirm(), which closes the sheet with
 * the trimmed text. Leaving without saving closes it without a value.
 */
#include "features/meeting_minute/presentation/widgets/edit_transcription_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "features/meeting_minute/presentation/providers/edit_transcription_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_text_edit_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_sheet_route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/side_sheet/sheet_insets.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The controller is built from `initial_`, not from the parameter, which has been moved from by
// then. This needs `initial_` to stay declared before `controller_`, as members are initialised in
// declaration order.
EditTranscriptionSideSheet::EditTranscriptionSideSheet(ProviderContainer& container,
                                                       QString initialText, QWidget* parent)
    : QWidget(parent), ComposerCloseMixin(this), container_(container),
      initial_(std::move(initialText)),
      controller_(new RichTextController(QuillDeltaParser::plainTextDocument(initial_), this)) {
    setObjectName(QStringLiteral("editTranscriptionSideSheet"));
    // Behind the last character, so typing continues the transcript.
    controller_->setCaret(int(initial_.size()));

    auto* content = new QWidget();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    title_ = new QLabel(content);
    title_->setObjectName(QStringLiteral("editTranscriptionTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitle);
    // Margins by the layout: a style sheet on the label would drop its own.
    auto* titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(24, 20, 24, 16);
    titleRow->addWidget(title_);
    layout->addLayout(titleRow);
    layout->addWidget(new CommonDivider(content));

    QuillEditorWithToolbar::Params params;
    params.controller = controller_;
    params.timeSource = &container_.timeSource();
    editor_ = new QuillEditorWithToolbar(params, content);
    editor_->setObjectName(QStringLiteral("editTranscriptionEditor"));
    auto* editorWrap = new QVBoxLayout();
    editorWrap->setContentsMargins(24, 16, 24, 0);
    editorWrap->addWidget(editor_);
    // The stretch gives spare height to the editor; title and footer keep theirs.
    layout->addLayout(editorWrap, 1);

    auto* footer = new QHBoxLayout();
    footer->setContentsMargins(24, 16, 24, 20);
    footer->addStretch(1);
    confirm_ = new CommonButton(QString(), content);
    confirm_->setObjectName(QStringLiteral("editTranscriptionConfirm"));
    confirm_->setButtonWidth(140);
    confirm_->setButtonHeight(44);
    footer->addWidget(confirm_);
    layout->addLayout(footer);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SheetInsets(content, false, this));

    // The provider is keyed by the initial text, so `initial_` must not change after construction:
    // another key would give another notifier than the one listened to here.
    container_.listen(editTranscriptionNotifierProvider(initial_), this,
                      [this] { refreshConfirm(); });
    connect(controller_, &RichTextController::changed, this,
            [this] { notifier().updateText(controller_->plainText()); });
    ComposerRouteGuard::install(*this);
    // Title, placeholder and button were created without text, and the listener above is there for
    // later changes, so both are brought up to date once by hand.
    retranslate();
    refreshConfirm();
}

EditTranscriptionSideSheet::~EditTranscriptionSideSheet() = default;

EditTranscriptionNotifier& EditTranscriptionSideSheet::notifier() const {
    return container_.read(editTranscriptionNotifierProvider(initial_));
}

QString EditTranscriptionSideSheet::currentText() const {
    return notifier().state();
}

// The button has a handler only while the notifier allows confirming; otherwise a press does not
// reach confirm().
void EditTranscriptionSideSheet::refreshConfirm() {
    if (notifier().canConfirm()) {
        confirm_->setOnPressed([this] { confirm(); });
    } else {
        confirm_->clearOnPressed();
    }
}

// Reads the controller directly, the source of the notifier's text. "  Hello " is handed back as
// "Hello".
void EditTranscriptionSideSheet::confirm() {
    closeMeetingMinuteSheet(this, controller_->plainText().trimmed());
}

bool EditTranscriptionSideSheet::canSave() const {
    return !notifier().state().trimmed().isEmpty();
}

// Both sides are trimmed because the result is trimmed too: turning "Hi" into "Hi  " is no change
// and would be lost on confirming anyway.
bool EditTranscriptionSideSheet::hasChanges() const {
    return notifier().state().trimmed() != initial_.trimmed();
}

ClosePromptTexts EditTranscriptionSideSheet::closePrompt() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    return saveChangesClosePrompt(texts, texts.confirm(), texts.discard());
}

// A coroutine only because the mixin's interface asks for one; the sheet has been told to close
// before it returns.
QCoro::Task<void> EditTranscriptionSideSheet::onSave() {
    confirm();
    co_return;
}

void EditTranscriptionSideSheet::closeWithoutSaving() {
    closeMeetingMinuteSheet(this);
}

void EditTranscriptionSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Only labels are set again; the text being edited is left alone.
        retranslate();
    }
}

void EditTranscriptionSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.meetingMinuteTexts().mm_edit_transcription());
    editor_->setPlaceholder(texts.write_something());
    confirm_->setText(texts.confirm());
}

// The sheet keeps a reference to `container`, which has to outlive it. A close without a value
// comes back as an empty optional.
QCoro::Task<std::optional<QString>>
showEditTranscriptionSheet(QWidget* context, ProviderContainer& container, QString transcript) {
    auto* sheet = new EditTranscriptionSideSheet(container, std::move(transcript));
    QCoro::Task<QVariant> showing =
        AppSideSheet::right(context, sheet, meetingMinuteSheetWidth(context));
    const QVariant result = co_await showing;
    co_return sheetResult<QString>(result);
}

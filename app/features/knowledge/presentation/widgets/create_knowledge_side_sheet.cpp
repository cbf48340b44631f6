/*
 * Builds the sheet in which a knowledge entry is written, edited, rewritten by AI and released.
 * Edits to the title or the document pass through syncFromDocument into the notifier's draft;
 * state changes come back through applyState, which updates attachments, channel, buttons and
 * labels and closes the sheet after a success. The AI rewrite has its own provider, whose changes
 * run through applyRefactorState and end in applyState too. An existing entry fills the editor at
 * once but reaches the notifier only in seedAfterFirstFrame, after the constructor has returned.
 */
#include "features/knowledge/presentation/widgets/create_knowledge_side_sheet.h"

#include "common_widget/composer/composer_side_sheet.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/fields/text_input_filter.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "core/logging/dev_log.h"
#include "features/conversation/presentation/offered/message_refactor_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"
#include "features/knowledge/presentation/widgets/knowledge_channel_dropdown.h"
#include "features/knowledge/presentation/widgets/knowledge_tag_section.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/delta/rich_text_document.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/string_utils.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A task that is finished at once, for attachment callbacks that must return something awaitable
// when the sheet is already gone.
QCoro::Task<void> knowledgeNoAttachment() {
    co_return;
}

// The editor's text without the document's final line break, trimmed.
QString knowledgePlainText(const RichTextController& controller) {
    // A body of nothing but spaces and line breaks comes out empty, which is what syncFromDocument
    // and onAiGenerate test for.
    return controller.plainText().trimmed();
}

// The colours apply to the enabled button only, so a disabled one loses the gradient. They do not
// come from the theme, which is why applyButtonLooks leaves this button out.
const char kKnowledgeAiStyle[] =
    "QPushButton#KnowledgeAiButton { border: none; border-radius: 8px; padding: 0 16px; }"
    "QPushButton#KnowledgeAiButton:enabled { color: white; background: qlineargradient("
    "x1:0, y1:0, x2:1, y2:0, stop:0 #1D2AA6, stop:1 #7B00E6); }";

} // namespace

// Accepts what a stored body or an AI answer may hold. [{"insert":"Hi\n"}] is read as Delta ops,
// and Hi fails to parse, is logged and becomes plain text. {"a":1} is valid JSON but no array, so
// it is shown as literal text without a log line. Blank content gives an empty document.
RichTextDocument CreateKnowledgeSideSheet::documentFromContent(const QString& content) {
    if (content.trimmed().isEmpty()) {
        return RichTextDocument();
    }
    QJsonParseError error;
    const QJsonDocument decoded = QJsonDocument::fromJson(content.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && decoded.isArray()) {
        return QuillDeltaParser::documentFromOps(decoded.array());
    }
    if (error.error != QJsonParseError::NoError) {
        devLogAs<CreateKnowledgeSideSheet>(
            QStringLiteral("Body content was not Delta JSON; rendering as plain text: %1")
                .arg(error.errorString()));
    }
    // The document adds the final line break a text lacks.
    return QuillDeltaParser::plainTextDocument(content);
}

CreateKnowledgeSideSheet::CreateKnowledgeSideSheet(ProviderContainer& container,
                                                   std::optional<Knowledge> existing,
                                                   QWidget* parent)
    : QWidget(parent), ComposerCloseMixin(this), container_(container),
      existing_(std::move(existing)) {
    setObjectName(QStringLiteral("CreateKnowledgeSideSheet"));
    // Every opening starts empty and private, also while a sheet closed a moment ago still
    // holds the editor state.
    if (container_.exists(createKnowledgeProvider) &&
        !(notifier().state() == CreateKnowledgeState{})) {
        // The state is compared only if the provider exists, so that notifier() does not create it
        // just for this test. Invalidating makes the next notifier() call work on a fresh state.
        container_.invalidate(createKnowledgeProvider);
    }
    // Settled once for the header; the action row decides for itself again on each resize.
    const bool desktop = ScreenSizeUtil::isDesktopSize(parent);

    controller_ = new RichTextController(
        existing_ ? documentFromContent(existing_->content) : RichTextDocument(), this);
    controller_->setCaret(0);

    channel_ = new KnowledgeChannelDropdown(
        KnowledgeChannel::privateChannel,
        [this](KnowledgeChannel channel) { notifier().setChannel(channel); },
        desktop ? std::nullopt : std::optional<int>(0));
    auto* header = new QWidget();
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 8);
    headerRow->addWidget(channel_, desktop ? 0 : 1, Qt::AlignLeft);
    if (desktop) {
        headerRow->addStretch(1);
    }

    auto* editorHeader = new QWidget();
    auto* editorColumn = new QVBoxLayout(editorHeader);
    editorColumn->setContentsMargins(0, 0, 0, 8);
    editorColumn->setSpacing(8);
    title_ = new QLineEdit(existing_ ? existing_->title.value_or(QString()) : QString());
    title_->setObjectName(QStringLiteral("KnowledgeTitleField"));
    title_->setFrame(false);
    title_->setStyleSheet(QStringLiteral(
        "QLineEdit#KnowledgeTitleField { border: none; background: transparent; padding: 0; }"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title_->setFont(bold);
    new TextInputFilter(title_, {TextInputFilter::shared(MyanmarSyllableFormatter::instance())});
    // The entry's title was passed to the field's constructor, before this connection, so filling
    // it in does not send a draft ahead of the hydration.
    connect(title_, &QLineEdit::textChanged, this, [this] { syncFromDocument(); });
    editorColumn->addWidget(title_);
    tags_ = new KnowledgeTagSection(container_);
    editorColumn->addWidget(tags_);

    // Has to run before the body sheet is made, which takes actionRow_ as its footer.
    buildActionRow();

    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    ComposerSideSheetParams sheet;
    sheet.controller = controller_;
    sheet.header = header;
    sheet.editorHeader = editorHeader;
    sheet.hintText = texts.write_something();
    // The callback may be called after the sheet was destroyed, hence the QPointer. The lambda is
    // no coroutine itself: it hands back the notifier's task, so none of its captures are needed
    // while that task waits. An unknown size is passed on as 0.
    sheet.onAddAttachment = [self = QPointer(this)](QString path, QString name,
                                                    std::optional<qint64> size,
                                                    FileSource source) -> QCoro::Task<void> {
        if (!self) {
            return knowledgeNoAttachment();
        }
        return self->notifier().addAttachment(std::move(name), std::move(path), size.value_or(0),
                                              source);
    };
    sheet.onRemoveAttachment = [this](const QString& id) { notifier().removeAttachment(id); };
    sheet.onRetryUpload = [self = QPointer(this)](QString id) -> QCoro::Task<void> {
        if (!self) {
            return knowledgeNoAttachment();
        }
        return self->notifier().retryUpload(std::move(id));
    };
    sheet.onClearImages = [this] { notifier().clearImageAttachments(); };
    sheet.footer = actionRow_;
    body_ = new ComposerSideSheet(container_, std::move(sheet), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_);
    subscribeToDocument();

    // Both listeners end in applyState, which uses body_, channel_ and the three buttons, so they
    // are attached after all of these exist.
    container_.listen(createKnowledgeProvider, this,
                      [this](const CreateKnowledgeState& next) { applyState(next); });
    container_.listen(messageRefactorProvider, this,
                      [this](const MessageRefactorState& next) { applyRefactorState(next); });
    ComposerRouteGuard::install(*this);
    retranslate();
    applyButtonLooks();
    // Run by hand so that the widgets show the present state without waiting for a first change.
    applyState(state());
    // Runs from the event loop after the constructor has returned; with the sheet as context, the
    // call is dropped if the sheet is destroyed before that.
    QTimer::singleShot(0, this, [this] { seedAfterFirstFrame(); });
}

CreateKnowledgeSideSheet::~CreateKnowledgeSideSheet() {
    // The controller is a child and is deleted after this body has run. Cutting the connection
    // first keeps a late documentChanged from calling syncFromDocument on a half-destroyed sheet.
    disconnect(documentSubscription_);
}

CreateKnowledgeNotifier& CreateKnowledgeSideSheet::notifier() const {
    // Read on each call instead of being stored, because invalidating the provider replaces the
    // notifier.
    return container_.read(createKnowledgeProvider);
}

const CreateKnowledgeState& CreateKnowledgeSideSheet::state() const {
    return notifier().state();
}

MessageRefactorNotifier& CreateKnowledgeSideSheet::refactor() const {
    return container_.read(messageRefactorProvider);
}

bool CreateKnowledgeSideSheet::isPublishedEntry() const {
    // This is the status the entry had when the sheet opened, not that of the current draft. It
    // selects the release label, the close prompt's wording and the path onSave takes.
    return existing_ && existing_->status == KnowledgeStatus::published;
}

// ---- opening and the document ----

void CreateKnowledgeSideSheet::seedAfterFirstFrame() {
    // The order counts. Hydration puts the entry into the state, the sync then writes the editor's
    // own version of the title and body over it, and only then is the baseline locked. An entry
    // stored as the plain text Hi is Delta JSON in the draft by that time. A new entry has nothing
    // to hydrate and just sends its empty draft.
    if (existing_) {
        notifier().hydrateFromExisting(*existing_);
        syncFromDocument();
        notifier().lockBaseline();
    } else {
        syncFromDocument();
    }
}

void CreateKnowledgeSideSheet::subscribeToDocument() {
    // Without this, each reseedEditor would add a connection, and after one reseed every change
    // would sync twice.
    disconnect(documentSubscription_);
    documentSubscription_ = connect(controller_, &RichTextController::documentChanged, this,
                                    [this] { syncFromDocument(); });
}

QString CreateKnowledgeSideSheet::deltaJson() const {
    // The body as a JSON array of ops, the form that documentFromContent reads back.
    return QString::fromUtf8(QJsonDocument(controller_->toDelta()).toJson(QJsonDocument::Compact));
}

// Sends the whole draft on each change of title or document. The first flag says that title or
// body has text, the second that the body has. The title Plan over an empty body gives true and
// false; spaces alone give false for both.
void CreateKnowledgeSideSheet::syncFromDocument() {
    const QString title = title_->text().trimmed();
    const QString plain = knowledgePlainText(*controller_);
    notifier().updateDraft(title, deltaJson(), !title.isEmpty() || !plain.isEmpty(),
                           !plain.isEmpty());
}

// Replaces the body only; title, tags and attachments stay. The closing sync puts the new text
// into the draft.
void CreateKnowledgeSideSheet::reseedEditor(const QString& text) {
    controller_->setDocument(documentFromContent(text));
    controller_->setCaret(0);
    subscribeToDocument();
    syncFromDocument();
}

// Sends the body as Delta JSON and puts the answer in its place. An empty body does nothing, and
// one over the word limit shows a message without sending anything; exactly kWordLimit words still
// pass.
QCoro::Task<void> CreateKnowledgeSideSheet::onAiGenerate() {
    const QString plain = knowledgePlainText(*controller_);
    if (plain.isEmpty()) {
        co_return;
    }
    if (StringUtils::wordCount(plain) > kWordLimit) {
        AppToast::Options options;
        options.isError = true;
        AppToast::show(AppLocalizations::orEnglish(this).conversationTexts().report_ai_word_limit(),
                       options);
        co_return;
    }
    // Taken before the wait, because the sheet can be closed while the rewrite runs.
    const QPointer<CreateKnowledgeSideSheet> self(this);
    QCoro::Task<std::optional<QString>> call = refactor().refactor(deltaJson());
    const std::optional<QString> answer = co_await std::move(call);
    // self is tested first, as nothing of the sheet may be used once it is gone. A missing or
    // blank answer leaves the written text alone instead of emptying the editor.
    if (!self || !answer || answer->trimmed().isEmpty()) {
        co_return;
    }
    reseedEditor(*answer);
}

// ---- the action row ----

void CreateKnowledgeSideSheet::buildActionRow() {
    actionRow_ = new QWidget();
    actionRow_->setObjectName(QStringLiteral("KnowledgeActionRow"));
    actionGrid_ = new QGridLayout(actionRow_);
    actionGrid_->setContentsMargins(0, 8, 0, 0);
    actionGrid_->setSpacing(8);

    saveDraft_ = new QPushButton(actionRow_);
    saveDraft_->setObjectName(QStringLiteral("KnowledgeSaveDraftButton"));
    saveDraft_->setMinimumHeight(kButtonHeight);
    connect(saveDraft_, &QPushButton::clicked, this, [this] {
        body_->setFocus();
        // The task is not awaited here: progress, errors and success come back through the state,
        // and applyState shows them.
        QCoro::Task<void> saving = notifier().saveDraft();
        Q_UNUSED(saving);
    });

    release_ = new QPushButton(actionRow_);
    release_->setObjectName(QStringLiteral("KnowledgeReleaseButton"));
    release_->setMinimumHeight(kButtonHeight);
    release_->setDefault(true);
    connect(release_, &QPushButton::clicked, this, [this] {
        body_->setFocus();
        QCoro::Task<void> releasing = notifier().release();
        Q_UNUSED(releasing);
    });

    ai_ = new QPushButton(actionRow_);
    ai_->setObjectName(QStringLiteral("KnowledgeAiButton"));
    ai_->setMinimumHeight(kButtonHeight);
    ai_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/ai_extension_icon.svg"),
                                         QSize(20, 20), devicePixelRatioF(), QColor())));
    ai_->setStyleSheet(QString::fromLatin1(kKnowledgeAiStyle));
    connect(ai_, &QPushButton::clicked, this, [this] {
        QCoro::Task<void> generating = onAiGenerate();
        Q_UNUSED(generating);
    });
    saveDraft_->setVisible(usesSaveDraft());
    arrangeActionRow();
}

// Places the buttons side by side on a desktop size or when there is no draft button; otherwise
// draft and release share the first row and the AI button spans the second.
void CreateKnowledgeSideSheet::arrangeActionRow() {
    const bool oneRow = !usesSaveDraft() || ScreenSizeUtil::isDesktopSize(this);
    const QString arrangement = oneRow ? QStringLiteral("row") : QStringLiteral("two rows");
    // This runs on every resize, so the grid is rebuilt only when the arrangement changes.
    if (arrangement == arrangement_) {
        return;
    }
    arrangement_ = arrangement;
    // removeWidget only takes a button out of the grid; it remains a child of actionRow_ and can
    // be added again.
    for (QWidget* button : {static_cast<QWidget*>(saveDraft_), static_cast<QWidget*>(release_),
                            static_cast<QWidget*>(ai_)}) {
        actionGrid_->removeWidget(button);
    }
    // A grid keeps its column stretch when the widgets leave. Going from three columns to two, an
    // old stretch of 1 on column 2 would still claim width beside the buttons.
    for (int c = 0; c < 3; ++c) {
        actionGrid_->setColumnStretch(c, 0);
    }
    if (oneRow) {
        // Counting the columns closes the gap of a missing draft button: with it the buttons take
        // columns 0, 1 and 2, without it release and AI take 0 and 1.
        int column = 0;
        if (usesSaveDraft()) {
            actionGrid_->addWidget(saveDraft_, 0, column++);
        }
        actionGrid_->addWidget(release_, 0, column++);
        actionGrid_->addWidget(ai_, 0, column++);
        for (int c = 0; c < column; ++c) {
            actionGrid_->setColumnStretch(c, 1);
        }
    } else {
        actionGrid_->addWidget(saveDraft_, 0, 0);
        actionGrid_->addWidget(release_, 0, 1);
        actionGrid_->addWidget(ai_, 1, 0, 1, 2);
        actionGrid_->setColumnStretch(0, 1);
        actionGrid_->setColumnStretch(1, 1);
    }
}

// Runs on each change of either provider, so it must stand being repeated with the same values.
// lastError_ lets a message be shown once while it stays in the state; when the error becomes none
// it is forgotten, and the same text can be shown again later.
void CreateKnowledgeSideSheet::applyState(const CreateKnowledgeState& s) {
    if (s.error && !s.error->isEmpty() && s.error != lastError_) {
        lastError_ = s.error;
        AppToast::Options options;
        options.isError = true;
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *s.error),
            options);
        // Put off to the event loop because clearError changes the very state this call is
        // handling and could run applyState again in the middle of it.
        QTimer::singleShot(0, this, [this] { notifier().clearError(); });
    } else if (!s.error) {
        lastError_.reset();
    }
    body_->setImages(s.images);
    body_->setFiles(s.files);
    channel_->setChannel(s.channel);
    const MessageRefactorState& ai = refactor().state();
    // An AI run disables all three buttons, since its answer will replace the body. The AI button
    // also needs text in the body, so a title alone does not enable it.
    saveDraft_->setEnabled(s.canSaveDraft() && !ai.isLoading && !s.isReleasing);
    release_->setEnabled(s.canRelease() && !ai.isLoading);
    ai_->setEnabled(!ai.isLoading && !s.isReleasing && s.hasBody);
    retranslate();
    // closing_ is set before the close, so another state change that still carries successClose
    // does not close a second time.
    if (s.successClose && !closing_) {
        closing_ = true;
        closeWithoutSaving();
    }
}

// Shows a failure once, in the same way as applyState, but with a fixed text in place of the
// reported message.
void CreateKnowledgeSideSheet::applyRefactorState(const MessageRefactorState& s) {
    if (s.error && !s.error->isEmpty() && s.error != lastRefactorError_) {
        lastRefactorError_ = s.error;
        AppToast::Options options;
        options.isError = true;
        AppToast::show(AppLocalizations::orEnglish(this).report_ai_failed(), options);
        QTimer::singleShot(0, this, [this] { refactor().clearError(); });
    } else if (!s.error) {
        lastRefactorError_.reset();
    }
    // The buttons and labels depend on the AI's isLoading and hasRefactoredOnce, so each change
    // here has to refresh them.
    applyState(state());
}

// The theme's colours are written into the style sheets as text and do not follow a later change,
// so changeEvent calls this again.
void CreateKnowledgeSideSheet::applyButtonLooks() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QString primary = theme.colorScheme.primary.name();
    const QString disabled = theme.disabledColor.name();
    saveDraft_->setStyleSheet(
        QStringLiteral("QPushButton#KnowledgeSaveDraftButton { border: 1px solid %1; "
                       "border-radius: 8px; color: %1; background: transparent; padding: 0 16px; }"
                       "QPushButton#KnowledgeSaveDraftButton:disabled { border-color: %2; "
                       "color: %2; }")
            .arg(primary, disabled));
    release_->setStyleSheet(
        QStringLiteral("QPushButton#KnowledgeReleaseButton { border: none; border-radius: 8px; "
                       "color: %1; background: %2; padding: 0 16px; }"
                       "QPushButton#KnowledgeReleaseButton:disabled { background: %3; }")
            .arg(theme.colorScheme.onPrimary.name(), primary, disabled));
}

// Also called from applyState, as the labels depend on the state and not just on the language: a
// running action shows "…" in place of its name.
void CreateKnowledgeSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const CreateKnowledgeState& s = state();
    const MessageRefactorState& ai = refactor().state();
    title_->setPlaceholderText(texts.knowledgeTexts().knowledge_title_hint());
    // Screen readers do not read a placeholder as the field's name.
    title_->setAccessibleName(texts.knowledgeTexts().knowledge_title_hint());
    saveDraft_->setText(s.isSavingDraft ? QStringLiteral("…") : texts.save_draft());
    QString release;
    // A published entry is updated. An existing unpublished one, or a new one after an AI run, is
    // released. A new one without an AI run offers to skip that step and release.
    if (isPublishedEntry()) {
        release = texts.update();
    } else if (existing_ || ai.hasRefactoredOnce) {
        release = texts.knowledgeTexts().knowledge_release();
    } else {
        release = texts.knowledgeTexts().knowledge_skip_and_release();
    }
    // "&" would mark a shortcut letter.
    release_->setText(s.isReleasing
                          ? QStringLiteral("…")
                          : QString(release).replace(QLatin1Char('&'), QStringLiteral("&&")));
    ai_->setText(ai.isLoading
                     ? QStringLiteral("…")
                     : (ai.hasRefactoredOnce ? texts.conversationTexts().report_regenerate()
                                             : texts.report_ai_generate()));
}

void CreateKnowledgeSideSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can cross the desktop limit and so call for the other arrangement.
    arrangeActionRow();
}

// Labels and colours are set by hand, so Qt's change events have to set them again: a new language
// rewrites the texts, a new palette rebuilds the two themed style sheets.
void CreateKnowledgeSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    if (event->type() == QEvent::PaletteChange) {
        applyButtonLooks();
    }
    if (event->type() == QEvent::StyleChange) {
    }
    QWidget::changeEvent(event);
}

// ---- the close guard ----

bool CreateKnowledgeSideSheet::isMutating() const {
    // A draft save and a release count as running changes; an AI run is not part of this answer.
    return state().isSavingDraft || state().isReleasing;
}

bool CreateKnowledgeSideSheet::canSave() const {
    return state().hasContent;
}

bool CreateKnowledgeSideSheet::hasChanges() const {
    return state().hasChanges();
}

bool CreateKnowledgeSideSheet::canCommit() const {
    return state().canCommit();
}

ClosePromptTexts CreateKnowledgeSideSheet::closePrompt() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The save choice is named after what onSave will do: update for a published entry, save as
    // draft for the others.
    return saveChangesClosePrompt(texts, isPublishedEntry() ? texts.update() : texts.save_draft(),
                                  texts.discard());
}

std::optional<ClosePromptTexts> CreateKnowledgeSideSheet::blockedClosePrompt() const {
    return cannotSaveClosePrompt(AppLocalizations::orEnglish(this));
}

// A published entry goes through release, so its changes are not stored as a draft. Awaiting the
// notifier lets the caller continue only when the attempt has ended; this task itself does not
// report whether it succeeded.
QCoro::Task<void> CreateKnowledgeSideSheet::onSave() {
    if (isPublishedEntry()) {
        QCoro::Task<void> releasing = notifier().release();
        co_await std::move(releasing);
        co_return;
    }
    QCoro::Task<void> saving = notifier().saveDraft();
    co_await std::move(saving);
}

// Finishes when the side sheet's own task does; the value that task returns is not used.
QCoro::Task<void> showCreateKnowledgeSideSheet(QWidget* context, ProviderContainer& container,
                                               std::optional<Knowledge> existing) {
    auto* sheet = new CreateKnowledgeSideSheet(container, std::move(existing), context);
    // The context was the parent during construction, where the desktop size test asks it; the
    // sheet is then handed on without a parent.
    sheet->setParent(nullptr);
    QCoro::Task<QVariant> showing = AppSideSheet::adaptive(context, sheet);
    co_await std::move(showing);
}

/*
 * Runs the report editor in a side sheet for three kinds of work: a new report, a stored server
 * draft and an edit of a sent report. The text lives in controller_, while dates, files, flags and
 * progress live in a notifier keyed by the conversation's slug; its changes reach the widgets
 * through applyState. A new report is mirrored to a local draft on each change, and a draft or
 * edit is seeded from the given content instead. Saving, sending, uploading and the AI rewrite are
 * coroutines: they put their progress in the state, await a callback or use case, and test that
 * the sheet still exists before touching it.
 */
#include "features/conversation/presentation/report/widgets/sub_report_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_split_outlined_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/composer/composer_side_sheet.h"
#include "common_widget/mention_picker/mention_picker_host.h"
#include "common_widget/mention_picker_state/mention_picker_key.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "common_widget/schedule/schedule_picker_dialog.h"
#include "core/logging/dev_log.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/conversation/presentation/offered/message_refactor_notifier.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/providers/message_state.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/report/widgets/report_date_range_row.h"
#include "features/conversation/presentation/report/widgets/report_date_time_picker_dialog.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "features/file_upload/domain/entities/file_upload_type.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/data_directories.h"
#include "shared/delta/delta_text.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/string_utils.h"
#include "utils/image/clipboard_image_util.h"
#include "utils/layout/screen_size_util.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The document the editor opens or reseeds with: mention tokens of a delta become
// embeds; any other text stays plain text.
RichTextDocument reportDocumentWithMentions(const QString& text) {
    // Blank text gives an empty document, so the editor shows its hint instead of stray spaces.
    if (text.trimmed().isEmpty()) {
        return RichTextDocument();
    }
    if (const auto ops = QuillDeltaParser::tryDecodeDelta(text)) {
        return QuillDeltaParser::documentFromOps(mentionTokensToEmbeds(*ops));
    }
    return QuillDeltaParser::plainTextDocument(text);
}

// The editor's text without the document's final line break.
QString reportPlainText(const RichTextController& controller) {
    // Removes one line break at most: "a\n\n" becomes "a\n", so a blank line typed at the end is
    // kept.
    QString text = controller.plainText();
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    return text;
}

// A failed upload counts as unfinished here, unlike in reportFilesUploading below. Sending asks
// this question, since a failed file must not be dropped silently; saving a draft asks the other.
bool reportFilesUnfinished(const QList<UploadedFile>& files) {
    return std::any_of(files.begin(), files.end(), [](const UploadedFile& file) {
        return file.uploadStatus != UploadStatus::completed;
    });
}

// True while an upload is waiting or running, that is, while waiting longer can still change the
// outcome.
bool reportFilesUploading(const QList<UploadedFile>& files) {
    return std::any_of(files.begin(), files.end(), [](const UploadedFile& file) {
        return file.uploadStatus == UploadStatus::pending ||
               file.uploadStatus == UploadStatus::uploading;
    });
}

// A filled layer with a loading indicator in its centre. It belongs to no layout, so its owner
// sets its geometry, raises it and shows it; it starts hidden. The colour may be translucent,
// which lets the content below show through.
class ReportSheetCover : public QWidget {
public:
    ReportSheetCover(QColor color, QWidget* parent) : QWidget(parent), color_(std::move(color)) {
        auto* column = new QVBoxLayout(this);
        column->addWidget(new AppLoadingIndicator(32, 3, QColor(), this), 0, Qt::AlignCenter);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), color_);
    }

private:
    QColor color_;
};

} // namespace

// The order matters: the document is made first, then the widgets, then the subscriptions, and
// last the first applyState, which uses nearly all of them. Changes to the notifier's state that
// seed the report wait for seedAfterFirstFrame.
SubReportSideSheet::SubReportSideSheet(ProviderContainer& container,
                                       SubReportSideSheetParams params, QWidget* parent)
    : QWidget(parent), ComposerCloseMixin(this), container_(container), params_(std::move(params)) {
    setObjectName(QStringLiteral("SubReportSideSheet"));
    // Every opening starts afresh, also while the sheet closed a moment ago is still
    // being torn down and holds the editor state of this conversation.
    if (!(notifier().state() == SubReportSideSheetState{})) {
        container_.invalidate(subReportSideSheetProvider(params_.slug));
    }
    // Takes the date range out of the content, so the editor gets the text alone and the dates go
    // to the range row.
    initialBody_ = ReportDateLine::splitSource(params_.initialContent);

    RichTextDocument document;
    if (isDraftOrEdit()) {
        document = reportDocumentWithMentions(initialBody_.source.value_or(QString()));
    } else if (const auto stored = notifier().loadDraftBody()) {
        // The local draft was written by saveDraftBody from the controller's own delta, in which
        // mentions are already embeds. So the ops are used as they are, without the token
        // conversion that a server text goes through.
        if (const auto ops = QuillDeltaParser::tryDecodeOps(*stored)) {
            document = QuillDeltaParser::documentFromOps(*ops);
        }
    }
    controller_ = new RichTextController(document, this);
    controller_->setCaret(0);
    if (params_.isEditing) {
        // The baseline for hasChanges is the editor's own output, not the text that was passed in.
        // Both sides of the comparison are then written the same way, and opening an edit does not
        // count as a change.
        seededBodyJson_ = deltaJson();
    }

    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The range row, the notice and the footer are made without a parent and get one when they are
    // placed in a layout or handed to the composer sheet.
    range_ = new ReportDateRangeRow({});
    seedNotice_ = new QLabel(texts.conversationTexts().report_seed_failed_notice());
    seedNotice_->setObjectName(QStringLiteral("ReportSeedFailedNotice"));
    seedNotice_->setWordWrap(true);
    applyTextColor(seedNotice_, AppTextColorRole::error);
    seedNotice_->hide();
    // Must run before the footer is filled, because it creates actionBar_.
    buildActionBar();

    footer_ = new QWidget();
    auto* footerColumn = new QVBoxLayout(footer_);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(8);
    footerColumn->addWidget(seedNotice_);
    footerColumn->addWidget(actionBar_);

    auto* pickers = new QWidget();
    auto* pickerColumn = new QVBoxLayout(pickers);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    pickerColumn->setSpacing(4);
    memberOverlay_ = new MemberMentionSuggestionOverlay(
        container_, [this](const MentionableUser& user) { onUserMentionSelected(user); }, pickers,
        nullptr, kSuggestionMaxWidth);
    keywordOverlay_ = new KeywordMentionSuggestionOverlay(
        [this](const MentionableKeyword& keyword) { onKeywordSelected(keyword); }, pickers);
    keywordOverlay_->setMaximumWidth(kSuggestionMaxWidth);
    pickerColumn->addWidget(memberOverlay_, 0, Qt::AlignLeft);
    pickerColumn->addWidget(keywordOverlay_, 0, Qt::AlignLeft);
    memberOverlay_->hide();
    keywordOverlay_->hide();

    ComposerSideSheetParams sheet;
    sheet.header = pickers;
    sheet.controller = controller_;
    sheet.editorHeader = range_;
    sheet.hintText = texts.conversationTexts().report_editor_hint();
    sheet.onAddAttachment = [self = QPointer(this)](QString path, QString name,
                                                    std::optional<qint64> size,
                                                    FileSource source) -> QCoro::Task<void> {
        if (self) {
            // The pick goes into a queue and not straight to an upload, so several files chosen at
            // once are handled one after the other in the order they came.
            self->pickedFiles_.emplace_back(name, path, size, source);
            self->drainPickedFiles();
        }
        co_return;
    };
    sheet.onRemoveAttachment = [this](const QString& id) { removeAttachment(id); };
    sheet.onRetryUpload = [self = QPointer(this)](QString id) -> QCoro::Task<void> {
        if (!self) {
            co_return;
        }
        // Looks the file up in the current state and accepts it just when it has failed. The
        // upload first sets the status to uploading, so a second tap on retry finds nothing to do.
        for (const UploadedFile& file : self->state().selectedFiles) {
            if (file.id == id && file.uploadStatus == UploadStatus::failed) {
                auto upload = self->uploadFileImmediately(file);
                co_await upload;
                co_return;
            }
        }
    };
    sheet.onClearImages = [this] {
        // Removing the images can leave the report empty, so the flag is worked out again, and
        // then the shorter list is stored.
        notifier().removeImageFiles();
        recomputeIsEmpty();
        saveDraftFiles();
    };
    sheet.footer = footer_;
    body_ = new ComposerSideSheet(container_, std::move(sheet), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_);
    // The filter sits on the inner editor, which has the focus, so paste and the picker keys are
    // seen here before the editor handles them.
    body_->editor()->editor()->installEventFilter(this);
    // After the editor exists: laying out its document reports a change of its own.
    subscribeToDocumentChanges();
    // Separate from the document subscription, which is cut when a send starts; the mention
    // pickers listen to this one.
    connect(controller_, &RichTextController::changed, this, [this] { handleMentionFromEditor(); });

    // A child of the editor, so it hides the text alone while the full content is awaited; the
    // busy cover further down is a child of the sheet and lies over all of it.
    fullContentCover_ =
        new ReportSheetCover(ThemeController::themeOf(this).colorScheme.surface, body_->editor());
    fullContentCover_->setObjectName(QStringLiteral("ReportFullContentCover"));
    QColor translucent = ThemeController::themeOf(this).colorScheme.surface;
    translucent.setAlphaF(0.6);
    busyCover_ = new ReportSheetCover(translucent, this);
    busyCover_->setObjectName(QStringLiteral("ReportBusyCover"));

    container_.listen(subReportSideSheetProvider(params_.slug), this,
                      [this](const SubReportSideSheetState& state) { applyState(state); });
    container_.listen(messageRefactorProvider, this,
                      [this](const MessageRefactorState& state) { applyRefactorState(state); });
    if (params_.isEditing && params_.messageId) {
        container_.listen(messageListProvider(params_.slug), this,
                          [this](const MessageState& messages) {
                              // The message list changes for many reasons. Outside the wait its
                              // updates are ignored, or they would overwrite what the user has
                              // typed.
                              if (!state().editAwaitingFullContent) {
                                  return;
                              }
                              for (const ChatMessage& message : messages.messages) {
                                  if (message.id == *params_.messageId && !message.seeMore) {
                                      // The text is replaced before the flag is cleared.
                                      // reseedEditor also renews the baseline, so when the cleared
                                      // flag makes the Update button evaluate again, it compares
                                      // with the full text.
                                      reseedEditor(message.content);
                                      notifier().setEditAwaitingFullContent(false);
                                      return;
                                  }
                              }
                          });
    }
    container_.listen(mentionInputNotifierProvider(mentionKey()), this,
                      [this] { refreshPickers(); });
    container_.listen(keywordMentionInputNotifierProvider(mentionKey()), this,
                      [this] { refreshPickers(); });
    ComposerRouteGuard::install(*this);
    applyState(state());
    // The first applyState works from the sheet's own state; this call adds an AI run or an error
    // that the refactor provider already holds.
    applyRefactorState(refactor().state());
    // Runs when control is back in the event loop, with the sheet fully built. With this as
    // context, the call is dropped if the sheet is deleted first.
    QTimer::singleShot(0, this, [this] { seedAfterFirstFrame(); });
}

SubReportSideSheet::~SubReportSideSheet() {
    // controller_ is a child and is deleted in the base class destructor, after the members of
    // this class are gone. Cutting the connection now keeps a late documentChanged from reaching
    // them.
    disconnect(documentSubscription_);
}

QCoro::Task<void> SubReportSideSheet::open(QWidget* context, ProviderContainer& container,
                                           SubReportSideSheetParams params) {
    auto* sheet = new SubReportSideSheet(container, std::move(params));
    QWidget* window = context ? context->window() : nullptr;
    // On desktop sizes the sheet takes a share of the window, otherwise the full width. 800 is the
    // width used when there is no window to measure.
    const double width = window && ScreenSizeUtil::isDesktopSize(context)
                             ? window->width() * AppSideSheet::kAdaptiveDesktopWidthFactor
                             : (window ? window->width() : 800);
    auto shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}

SubReportSideSheetNotifier& SubReportSideSheet::notifier() const {
    return container_.read(subReportSideSheetProvider(params_.slug));
}

MessageRefactorNotifier& SubReportSideSheet::refactor() const {
    return container_.read(messageRefactorProvider);
}

const SubReportSideSheetState& SubReportSideSheet::state() const {
    return notifier().state();
}

// ---- opening and the document ----

void SubReportSideSheet::seedAfterFirstFrame() {
    // Works out the flags from the text alone, as no files are in the list yet; the attachment
    // steps below correct the empty flag through recomputeIsEmpty.
    const QString text = reportPlainText(*controller_).trimmed();
    const bool overLimit = StringUtils::wordCount(text) > kWordLimit;
    notifier().setEditorFlags(text.isEmpty(), overLimit, text.isEmpty());
    // A new report starts with the current moment as its From date. A draft or edit takes the
    // dates found in its content, and none are set when it had none.
    if (isNew()) {
        notifier().setReportFrom(ReportMoment::now());
    } else {
        notifier().setSeedFailed(seedDropped(initialBody_.source.value_or(QString())));
        if (initialBody_.from || initialBody_.to) {
            notifier().seedReportRange(initialBody_.from, initialBody_.to);
        }
    }
    if (params_.initialAttachments && !params_.initialAttachments->isEmpty()) {
        populateInitialAttachments();
    }
    if (params_.isEditing && params_.awaitFullContent && params_.onRequestFullContent) {
        // The flag goes up before the request. The message listener ignores updates while it is
        // down, so an answer that came during the call would otherwise be missed.
        notifier().setEditAwaitingFullContent(true);
        params_.onRequestFullContent();
    } else if (isNew()) {
        loadDraftFiles();
    }
}

// True when the given text had something readable but the editor ended up blank. A source that
// reads "Done" with an empty editor gives true; a blank source gives false, since nothing was
// lost. The result blocks Update, Send now and Send later, which would otherwise replace the
// report with nothing.
bool SubReportSideSheet::seedDropped(const QString& source) const {
    return !source.trimmed().isEmpty() && !deltaToReadableText(source).trimmed().isEmpty() &&
           reportPlainText(*controller_).trimmed().isEmpty();
}

void SubReportSideSheet::subscribeToDocumentChanges() {
    // Disconnects the previous connection first, so repeated calls leave a single one. Two would
    // handle each change twice.
    disconnect(documentSubscription_);
    documentSubscription_ = connect(controller_, &RichTextController::documentChanged, this,
                                    [this] { onDocumentChanged(); });
}

void SubReportSideSheet::onDocumentChanged() {
    // Stored before the early return below, because most keystrokes change the text without
    // changing a flag.
    if (isNew()) {
        saveDraftBody();
    }
    const QString text = reportPlainText(*controller_).trimmed();
    const bool textIsEmpty = text.isEmpty();
    const bool isEmpty = textIsEmpty && state().selectedFiles.isEmpty();
    const bool overLimit = StringUtils::wordCount(text) > kWordLimit;
    const SubReportSideSheetState& current = state();
    // Skips the notifier when no flag has changed, which spares an update of the whole sheet per
    // keystroke. An edit always goes on, since its Update button depends on the text itself:
    // changing "a" to "b" alters no flag but does count as a change.
    if (current.textIsEmpty == textIsEmpty && current.isEmpty == isEmpty &&
        current.overWordLimit == overLimit && !params_.isEditing) {
        return;
    }
    notifier().setEditorFlags(isEmpty, overLimit, textIsEmpty);
    if (params_.isEditing) {
        // The flags may be unchanged: the Update button still re-evaluates the change test.
        applyState(state());
    }
}

void SubReportSideSheet::reseedEditor(const QString& text) {
    // The new text can carry its own date range, so it is split in the same way as the initial
    // content.
    const ReportSplitSource split = ReportDateLine::splitSource(text);
    controller_->setDocument(reportDocumentWithMentions(split.source.value_or(QString())));
    controller_->setCaret(0);
    subscribeToDocumentChanges();
    const QString plain = reportPlainText(*controller_).trimmed();
    // Calculated here as well, so the flags fit the new document whatever the change signal has
    // done. Attached files keep the report non-empty even when the text is blank.
    notifier().setEditorFlags(plain.isEmpty() && state().selectedFiles.isEmpty(),
                              StringUtils::wordCount(plain) > kWordLimit, plain.isEmpty());
    notifier().setSeedFailed(seedDropped(split.source.value_or(QString())));
    // A text without dates leaves the present range as it is, so a rewrite that drops the dates
    // does not wipe them.
    if (split.from || split.to) {
        notifier().seedReportRange(split.from, split.to);
    }
    // Moves the baseline of hasChanges to the new text. After this call the text counts as
    // unchanged, which is why onRegenerate records the replacement separately.
    seededBodyJson_ = deltaJson();
}

QString SubReportSideSheet::deltaJson() const {
    return QString::fromUtf8(QJsonDocument(controller_->toDelta()).toJson(QJsonDocument::Compact));
}

QString SubReportSideSheet::buildBodyDeltaJson() const {
    // The form that is sent or saved: mentions go back from embeds to tokens, and the From and To
    // dates are put into the body, the reverse of what the constructor takes apart. deltaJson, by
    // contrast, keeps the embeds and has no dates.
    return ReportDateLine::encodeBody(mentionEmbedsToTokens(controller_->toDelta()),
                                      state().reportFrom, state().reportTo);
}

void SubReportSideSheet::saveDraftBody() {
    notifier().persistDraftBody(deltaJson());
}

// ---- the close guard ----

bool SubReportSideSheet::isMutating() const {
    return state().isBusy();
}

bool SubReportSideSheet::canSave() const {
    // Looser than canCommit: files that are still uploading or have failed do not stand in the
    // way.
    return !state().isEmpty;
}

// A new report or a draft always counts as changed. An edit compares text, dates and attachments,
// in that order, and stops at the first difference.
bool SubReportSideSheet::hasChanges() const {
    if (!params_.isEditing) {
        return true;
    }
    if (deltaJson() != seededBodyJson_) {
        return true;
    }
    const SubReportSideSheetState& s = state();
    if (s.hasReportDateChanges()) {
        return true;
    }
    QSet<QString> ids;
    for (const UploadedFile& file : s.selectedFiles) {
        // Brings both sides to the same kind of id. A file added here is looked up by its local
        // id, while an initial attachment falls back to its own id. With initial ids {a1} and a
        // new file uploaded as b7, the set is {a1, b7} and differs.
        ids.insert(s.uploadedFileIds.value(file.id, file.id));
    }
    return ids != s.initialAttachmentIds;
}

bool SubReportSideSheet::canCommit() const {
    return !state().isEmpty && !reportFilesUnfinished(state().selectedFiles);
}

ClosePromptTexts SubReportSideSheet::closePrompt() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // A draft or an edit already exists elsewhere, so its choice is update or discard. A new
    // report is offered a save as draft, with a message of its own.
    if (isDraftOrEdit()) {
        return saveChangesClosePrompt(texts, texts.update(), texts.discard());
    }
    return saveChangesClosePrompt(texts, texts.save_draft(), texts.conversationTexts().not_now(),
                                  texts.conversationTexts().save_item_before_closing_message());
}

std::optional<ClosePromptTexts> SubReportSideSheet::blockedClosePrompt() const {
    return draftKeepingClosePrompt(AppLocalizations::orEnglish(this), isNew());
}

QCoro::Task<void> SubReportSideSheet::onSave() {
    // Saving an edit means sending it. Other reports are saved with no time passed, even if one
    // has been picked in the sheet, so closing does not schedule anything new.
    if (params_.isEditing) {
        auto sending = onSend();
        co_await sending;
        co_return;
    }
    auto saving = onSaveWith(std::nullopt);
    co_await saving;
}

void SubReportSideSheet::persistDraftBeforeClose() {
    // A draft or edit is left out, because the locally stored body belongs to the new report of
    // this conversation.
    if (isNew()) {
        saveDraftBody();
        saveDraftFiles();
    }
}

// ---- the action bar ----

void SubReportSideSheet::buildActionBar() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    actionBar_ = new QWidget();
    actionBar_->setObjectName(QStringLiteral("ReportActionBar"));
    // A layout constructed with a widget installs itself on it, so the pointer need not be kept.
    // arrangeActionBar casts it back to QHBoxLayout, so the type must stay the same.
    new QHBoxLayout(actionBar_);
    actionBar_->layout()->setContentsMargins(0, 0, 0, 0);
    actionBar_->layout()->setSpacing(8);

    ai_ = new QPushButton(actionBar_);
    ai_->setObjectName(QStringLiteral("ReportAiButton"));
    ai_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/ai_extension_icon.svg"),
                                         QSize(20, 20), devicePixelRatioF(), QColor())));
    ai_->setMinimumHeight(44);
    // The gradient goes with the action: a disabled button is flat.
    ai_->setStyleSheet(QStringLiteral(
        "QPushButton#ReportAiButton:enabled { color: white; border: none; border-radius: 8px; "
        "padding: 0 16px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
        "stop:0 #6D5DFC, stop:1 #C05CF0); }"));
    connect(ai_, &QPushButton::clicked, this, [this] { onRegenerate(); });

    update_ = new QPushButton(texts.update(), actionBar_);
    update_->setObjectName(QStringLiteral("ReportUpdateButton"));
    update_->setMinimumHeight(44);
    connect(update_, &QPushButton::clicked, this, [this] { onSend(); });

    sendLaterLabel_ = new QLabel(texts.conversationTexts().report_send_later());
    applyTextStyle(sendLaterLabel_, appTextTheme(sendLaterLabel_).titleMedium);
    // The main part saves with the picked time: without one the report becomes a draft, with one
    // it is scheduled. The second part just opens the time picker.
    sendLater_ = new CommonSplitOutlinedButton(
        sendLaterLabel_, new CommonSvg(QStringLiteral("assets/svgs/alarm_icon.svg"), 20, 20),
        [this] { onSaveWith(state().scheduledAt); }, [this] { onSchedule(); }, actionBar_);
    sendLater_->setObjectName(QStringLiteral("ReportSendLaterButton"));

    sendNow_ = new QPushButton(texts.conversationTexts().report_send_now(), actionBar_);
    sendNow_->setObjectName(QStringLiteral("ReportSendNowButton"));
    sendNow_->setMinimumHeight(44);
    connect(sendNow_, &QPushButton::clicked, this, [this] { onSend(); });
}

bool SubReportSideSheet::aiDisabled() const {
    const SubReportSideSheetState& s = state();
    // Uploads play no part here, since the rewrite works on the text alone. An edit waiting for
    // its full content is held back, as the shortened text would be rewritten.
    return s.isEmpty || s.isBusy() || refactor().state().isLoading || s.overWordLimit ||
           (params_.isEditing && s.editAwaitingFullContent);
}

bool SubReportSideSheet::commitDisabled() const {
    const SubReportSideSheetState& s = state();
    // A new report can be saved or sent from the bar once the AI has rewritten it; a stored draft
    // counts as having passed that step. The close guard does not go through this test.
    const bool generated = params_.draftId.has_value() || refactor().state().hasRefactoredOnce;
    return s.isEmpty || s.seedFailed || s.isBusy() || refactor().state().isLoading ||
           reportFilesUnfinished(s.selectedFiles) || (isNew() && !generated);
}

bool SubReportSideSheet::updateEnabled() const {
    const SubReportSideSheetState& s = state();
    // Besides the usual blocks, an edit still waiting for its full content must not go out, as the
    // shortened text would replace the report. A replaced text counts as a change by itself,
    // because reseedEditor has moved the baseline that hasChanges compares with.
    return !s.isEmpty && !s.seedFailed && !s.isBusy() && !refactor().state().isLoading &&
           !s.editAwaitingFullContent && !reportFilesUnfinished(s.selectedFiles) &&
           (hasChanges() || s.contentReplacedInEditMode);
}

void SubReportSideSheet::arrangeActionBar() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // The layout follows from the mode and the width. A new report on a wide screen is
    // "new-desktop" with the AI button alone; after the first rewrite it is "generated-desktop",
    // and the two send buttons join it.
    const bool generated = params_.draftId.has_value() || refactor().state().hasRefactoredOnce;
    const QString mode = params_.isEditing ? QStringLiteral("edit")
                         : params_.draftId ? QStringLiteral("draft")
                         : generated       ? QStringLiteral("generated")
                                           : QStringLiteral("new");
    const QString arrangement =
        mode + (desktop ? QStringLiteral("-desktop") : QStringLiteral("-narrow"));
    // Called on each state change and each resize, so it returns at once while the arrangement is
    // the same. Clearing arrangement_ forces a rebuild.
    if (arrangement == arrangement_) {
        return;
    }
    arrangement_ = arrangement;
    auto* row = static_cast<QHBoxLayout*>(actionBar_->layout());
    // Deletes the layout items and not the buttons, which belong to actionBar_ and are used again.
    // They are all hidden next, and add shows the ones this arrangement needs.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item;
    }
    for (QWidget* button : {static_cast<QWidget*>(ai_), static_cast<QWidget*>(update_),
                            static_cast<QWidget*>(sendLater_), static_cast<QWidget*>(sendNow_)}) {
        button->hide();
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // On narrow screens the AI button shrinks to an icon of 44 by 44 when it shares the row;
    // alone, for a new report, it keeps its text.
    const bool squareAi = !desktop && mode != QStringLiteral("new");
    ai_->setText(squareAi ? QString()
                          : (refactor().state().hasRefactoredOnce
                                 ? texts.conversationTexts().report_regenerate()
                                 : texts.report_ai_generate()));
    ai_->setFixedWidth(squareAi ? 44 : QWIDGETSIZE_MAX);
    // setFixedWidth sets the minimum as well as the maximum. For the wide form the minimum must go
    // back to 0, or the button would demand QWIDGETSIZE_MAX.
    ai_->setMinimumWidth(squareAi ? 44 : 0);
    const auto add = [&](QWidget* button, int stretch) {
        row->addWidget(button, stretch);
        button->show();
    };
    if (mode == QStringLiteral("edit")) {
        add(ai_, squareAi ? 0 : 1);
        add(update_, 1);
    } else if (mode == QStringLiteral("new")) {
        if (desktop) {
            row->addStretch(1);
        }
        add(ai_, desktop ? 0 : 1);
    } else if (desktop) {
        if (mode == QStringLiteral("generated")) {
            add(ai_, 1);
        }
        add(sendLater_, 1);
        add(sendNow_, 1);
    } else {
        add(ai_, 0);
        // Stretches of 3 and 2: of 250 spare pixels, Send later gets 150 and Send now 100, if
        // their minimum widths allow it.
        add(sendLater_, 3);
        add(sendNow_, 2);
    }
}

// Brings the widgets in line with one state and can be called again with the same state. It is
// also called directly where something outside the notifier has changed, such as the text of an
// edit or the AI state.
void SubReportSideSheet::applyState(const SubReportSideSheetState& s) {
    ++rebuilds_;
    const bool compact = !ScreenSizeUtil::isDesktopSize(this);
    const ReportDateRangeRow::Params& shown = range_->params();
    // The row gets new parameters just when one of them differs. The test of onPickFrom covers a
    // row that still has empty parameters, whose dates may match by chance while its callbacks are
    // missing.
    if (shown.from != s.reportFrom || shown.to != s.reportTo || shown.compact != compact ||
        !shown.onPickFrom) {
        range_->setParams({.from = s.reportFrom,
                           .to = s.reportTo,
                           .onPickFrom = [this] { pickReportFrom(); },
                           .onPickTo = [this] { pickReportTo(); },
                           .onClearFrom = [this] { notifier().setReportFrom(std::nullopt); },
                           .onClearTo = [this] { notifier().setReportTo(std::nullopt); },
                           .compact = compact});
    }
    QList<UploadedFile> images;
    QList<UploadedFile> files;
    for (const UploadedFile& file : s.selectedFiles) {
        (file.type == FileType::image ? images : files).append(file);
    }
    body_->setImages(images);
    body_->setFiles(files);
    // Hidden while the full content is awaited: reseedEditor judges the seeding again when that
    // arrives, so a notice now could be premature.
    seedNotice_->setVisible(s.seedFailed && !s.editAwaitingFullContent);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    sendLaterLabel_->setText(s.scheduledAt ? texts.conversationTexts().report_schedule_send()
                                           : texts.conversationTexts().report_send_later());
    // Comes before the buttons are enabled or disabled, so a button shown by a new arrangement has
    // its proper state in the same pass.
    arrangeActionBar();
    ai_->setEnabled(!aiDisabled());
    update_->setEnabled(updateEnabled());
    sendLater_->setEnabled(!commitDisabled());
    sendNow_->setEnabled(!commitDisabled());
    updateCovers();
}

void SubReportSideSheet::applyRefactorState(const MessageRefactorState& s) {
    // An error is shown once, and its key point is the order: it is remembered, then cleared in
    // the notifier, and a report of the same error in between is not shown again. Clearing leads
    // to a state without an error, which resets the memory, so the same failure in a later run is
    // shown anew.
    if (s.error && !s.error->isEmpty() && s.error != lastRefactorError_) {
        AppToast::Options options;
        options.isError = true;
        options.subtitle = *s.error;
        AppToast::show(AppLocalizations::orEnglish(this).report_ai_failed(), options);
        lastRefactorError_ = s.error;
        refactor().clearError();
        return;
    }
    lastRefactorError_ = s.error;
    applyState(state());
}

void SubReportSideSheet::updateCovers() {
    const bool busy = state().isBusy() || refactor().state().isLoading;
    // The cover is in no layout, so its size is set by hand, here and on each resize.
    busyCover_->setGeometry(rect());
    busyCover_->setVisible(busy);
    if (busy) {
        busyCover_->raise();
    }
    // The cover alone does not take the keyboard focus from the editor; disabling the body stops
    // typing while a save, a send or a rewrite runs.
    body_->setEnabled(!busy);
    // The cover is a child of the editor, so it takes the editor's own rect, which starts at 0,0,
    // and not its position in the sheet.
    fullContentCover_->setGeometry(body_->editor()->rect());
    fullContentCover_->setVisible(state().editAwaitingFullContent);
    if (state().editAwaitingFullContent) {
        fullContentCover_->raise();
    }
}

void SubReportSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && body_) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        body_->editor()->editor()->setPlaceholder(texts.conversationTexts().report_editor_hint());
        update_->setText(texts.update());
        sendNow_->setText(texts.conversationTexts().report_send_now());
        seedNotice_->setText(texts.conversationTexts().report_seed_failed_notice());
        // The range row's placeholders and the AI label follow on the next arrangement.
        arrangement_.clear();
        // Empty parameters remove onPickFrom, which is what makes applyState hand the row its
        // dates and callbacks again although the dates have not changed.
        range_->setParams({});
        applyState(state());
    }
    QWidget::changeEvent(event);
}

void SubReportSideSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The covers follow the new size, and the bar may switch between its wide and narrow form.
    updateCovers();
    arrangeActionBar();
}

// ---- saving and sending ----

QStringList SubReportSideSheet::completedUploadIds() const {
    QStringList ids;
    for (const UploadedFile& file : state().selectedFiles) {
        if (file.uploadStatus != UploadStatus::completed) {
            continue;
        }
        // A completed file without an entry is left out, so a local id is never sent in place of
        // an upload's id.
        const auto id = state().uploadedFileIds.constFind(file.id);
        if (id != state().uploadedFileIds.constEnd()) {
            ids.append(*id);
        }
    }
    return ids;
}

// Saves the report on the server as a draft, scheduled when a time is given. It updates the
// existing draft if there is one and creates one otherwise, and closes the sheet on success alone.
QCoro::Task<void> SubReportSideSheet::onSaveWith(std::optional<QDateTime> scheduledAtOverride) {
    if (state().isBusy()) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Just running uploads stop the save. Failed files do not: completedUploadIds leaves them out,
    // and the draft is saved without them.
    if (reportFilesUploading(state().selectedFiles)) {
        AppToast::Options options;
        options.isError = true;
        AppToast::show(texts.conversationTexts().report_wait_for_uploads(), options);
        co_return;
    }
    const QString body = buildBodyDeltaJson();
    QStringList ids = completedUploadIds();
    if (params_.draftId && params_.draftUploadIds) {
        ids = *params_.draftUploadIds + ids;
    }
    const std::optional<QStringList> uploadIds =
        ids.isEmpty() ? std::nullopt : std::optional<QStringList>(ids);
    // Marked before the first await, because the event loop can deliver another tap while the call
    // is running; the test at the top then ends that second call.
    if (scheduledAtOverride) {
        notifier().startSendingScheduled();
    } else {
        notifier().startSavingDraft();
    }
    // Times go out in UTC with milliseconds: 09:30 at UTC+2 becomes 07:30:00.000Z. With no new
    // time, the draft's own schedule is passed on, so saving a scheduled draft does not unschedule
    // it.
    const std::optional<QString> scheduledAt =
        scheduledAtOverride
            ? std::optional(scheduledAtOverride->toUTC().toString(Qt::ISODateWithMs))
            : params_.draftScheduledAt;
    const QPointer<SubReportSideSheet> self(this);
    std::optional<bool> answer;
    if (params_.draftId) {
        if (params_.onUpdateDraft) {
            auto call = params_.onUpdateDraft(*params_.draftId, body, uploadIds, params_.replyToId,
                                              scheduledAt);
            answer = co_await call;
        }
    } else {
        // The local copy is written before the server is asked, so a new report survives if the
        // call fails or the application ends in the meantime.
        persistDraftBeforeClose();
        if (params_.onSaveDraft) {
            auto call = params_.onSaveDraft(body, uploadIds, std::nullopt, scheduledAt);
            answer = co_await call;
        }
    }
    // Must be the first step after the await, since notifier() reads members of a sheet that may
    // have been deleted.
    if (!self) {
        co_return;
    }
    // No callback, or an answer without a value, counts as a failure: the sheet stays open with
    // its text and the saving state is ended.
    if (answer.value_or(false)) {
        notifier().clearPersistedDraft();
        closeWithoutSaving();
        co_return;
    }
    notifier().stopSaving();
}

// Sends a new report, a draft or an edit. Everything that can refuse the send is tested before the
// state changes, so an early return leaves the sheet as it was.
QCoro::Task<void> SubReportSideSheet::onSend() {
    if (state().isBusy()) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString text = reportPlainText(*controller_).trimmed();
    const QList<UploadedFile> files = state().selectedFiles;
    const QStringList collected = completedUploadIds();
    // For an edit, the initial attachments that are no longer in the list. With initial ids {a1,
    // a2} and a2 plus the new b7 now present, removed is [a1], and the ids to add come down to
    // [b7].
    QStringList removed;
    if (params_.isEditing) {
        QSet<QString> current;
        for (const UploadedFile& file : files) {
            current.insert(state().uploadedFileIds.value(file.id, file.id));
        }
        for (const QString& id : state().initialAttachmentIds) {
            if (!current.contains(id)) {
                removed.append(id);
            }
        }
        // A QSet has no fixed order, so sorting gives the same list for the same removals.
        removed.sort();
    }
    // Nothing to send. In an edit, removed attachments alone are enough to go on.
    if (text.isEmpty() && files.isEmpty() && removed.isEmpty()) {
        co_return;
    }
    if (!files.isEmpty()) {
        // Two different messages: a running upload asks for patience, a failed one needs the user
        // to retry or remove the file.
        if (reportFilesUploading(files)) {
            AppToast::show(texts.conversationTexts().report_wait_for_uploads());
            co_return;
        }
        if (reportFilesUnfinished(files)) {
            AppToast::Options options;
            options.isError = true;
            AppToast::show(texts.conversationTexts().report_some_uploads_failed(), options);
            co_return;
        }
    }
    // Nothing more goes to the local draft while the send runs.
    disconnect(documentSubscription_);
    const QString body = buildBodyDeltaJson();
    QStringList toAdd = collected;
    std::optional<QStringList> removedIds;
    if (params_.isEditing) {
        // The report already has its initial attachments, so just the ids that are new to it are
        // sent as additions.
        toAdd.removeIf(
            [this](const QString& id) { return state().initialAttachmentIds.contains(id); });
        if (!removed.isEmpty()) {
            removedIds = removed;
        }
    }
    notifier().startSending();
    const std::optional<QStringList> uploadIds =
        toAdd.isEmpty() ? std::nullopt : std::optional<QStringList>(toAdd);
    const QPointer<SubReportSideSheet> self(this);
    std::optional<bool> answer;
    if (params_.onSend) {
        auto call = params_.onSend(body, uploadIds, removedIds);
        answer = co_await call;
    }
    if (!self) {
        co_return;
    }
    // The opposite default to onSaveWith: without a callback or a value in the answer, the send
    // counts as done and the sheet closes. An explicit false keeps it open.
    if (answer.value_or(true)) {
        // An edit neither loads nor writes the stored body, so what lies there may be an unsent
        // new report and is kept.
        if (!params_.isEditing) {
            notifier().clearPersistedDraft();
        }
        closeWithoutSaving();
        co_return;
    }
    notifier().stopSending();
}

QCoro::Task<void> SubReportSideSheet::onSchedule() {
    const QPointer<SubReportSideSheet> self(this);
    auto shown = SchedulePickerDialog::show(this, state().scheduledAt);
    // Stores the time and nothing more. The label of the split button changes with the state, and
    // the report goes out when its main part is pressed.
    const std::optional<QDateTime> at = co_await shown;
    if (at && self) {
        notifier().setScheduledAt(*at);
    }
}

QCoro::Task<void> SubReportSideSheet::pickReportFrom() {
    const QPointer<SubReportSideSheet> self(this);
    // Takes the focus off the editor before the dialog opens, so typing does not go on behind it.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    auto shown = showReportDateTimePicker(this, container_, state().reportFrom, std::nullopt);
    const std::optional<ReportDateTimePickerResult> result = co_await shown;
    // No result means the dialog was left without a choice, and the date stays as it is.
    if (result && self) {
        notifier().setReportFrom(result->value);
    }
}

QCoro::Task<void> SubReportSideSheet::pickReportTo() {
    const QPointer<SubReportSideSheet> self(this);
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    // Unlike the From picker, which passes nothing here, this one is also given the From date, so
    // the dialog knows where the range begins.
    auto shown = showReportDateTimePicker(this, container_, state().reportTo, state().reportFrom);
    const std::optional<ReportDateTimePickerResult> result = co_await shown;
    if (result && self) {
        notifier().setReportTo(result->value);
    }
}

// ---- the AI rewrite ----

QCoro::Task<void> SubReportSideSheet::onRegenerate() {
    const QString text = reportPlainText(*controller_).trimmed();
    if (text.isEmpty()) {
        co_return;
    }
    // The button is already disabled past the limit; this second test guards the call itself and
    // says why nothing happens.
    if (StringUtils::wordCount(text) > kWordLimit) {
        AppToast::Options options;
        options.isError = true;
        AppToast::show(AppLocalizations::orEnglish(this).conversationTexts().report_ai_word_limit(),
                       options);
        co_return;
    }
    // The AI gets mentions as tokens, the same form a report is sent in, and reseedEditor turns
    // the tokens of the answer back into embeds. The dates are not part of this text.
    const QString message =
        QString::fromUtf8(QJsonDocument(mentionEmbedsToTokens(controller_->toDelta()))
                              .toJson(QJsonDocument::Compact));
    const QPointer<SubReportSideSheet> self(this);
    auto call = refactor().refactor(message);
    const std::optional<QString> answer = co_await call;
    // Without a usable answer the editor keeps its text. An error is not reported here, since
    // applyRefactorState shows it.
    if (!self || !answer || answer->trimmed().isEmpty()) {
        co_return;
    }
    reseedEditor(*answer);
    // reseedEditor has just made the new text the baseline, so without this mark the Update button
    // would see no change.
    if (params_.isEditing) {
        notifier().markContentReplaced();
    }
}

// ---- attachments ----

QString SubReportSideSheet::nextLocalId() {
    // Epoch milliseconds, but never the id of a file added in the same millisecond.
    lastLocalId_ = std::max(QDateTime::currentMSecsSinceEpoch(), lastLocalId_ + 1);
    // Two files added at millisecond 1000 get 1000 and 1001. If the clock is set back, the ids
    // still grow.
    return QString::number(lastLocalId_);
}

// Uploads the queued files one at a time. The first caller works through the queue; later callers
// find the flag set and leave, and the running loop picks up what they added.
QCoro::Task<void> SubReportSideSheet::drainPickedFiles() {
    if (drainingPicks_) {
        co_return;
    }
    drainingPicks_ = true;
    const QPointer<SubReportSideSheet> self(this);
    while (self && !pickedFiles_.empty()) {
        // Copies the entry before pop_front destroys it, and removes it before the await, so it
        // cannot be handled twice while other picks are added behind it.
        auto [name, path, size, source] = pickedFiles_.front();
        pickedFiles_.pop_front();
        auto adding = addFileAndUpload(name, path, size, source);
        co_await adding;
    }
    // The flag is a member, so it is reset just when the sheet still exists. Left set, it would
    // keep later picks waiting in the queue.
    if (self) {
        drainingPicks_ = false;
    }
}

QCoro::Task<void> SubReportSideSheet::addFileAndUpload(QString name, QString path,
                                                       std::optional<qint64> size,
                                                       FileSource source) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // The part after the last dot, in lower case: "Scan.PDF" gives "pdf" and "a.tar.gz" gives
    // "gz". A name without a dot is used whole.
    const QString extension = (dot >= 0 ? name.mid(dot + 1) : name).toLower();
    UploadedFile file;
    file.id = nextLocalId();
    file.filePath = path;
    file.fileName = name;
    file.fileSize = size;
    file.mimeType = UploadedFile::getMimeTypeFromExtension(extension);
    file.source = source;
    file.type = UploadedFile::getFileTypeFromExtension(extension);
    file.uploadStatus = UploadStatus::pending;
    file.createdAt = QDateTime::currentDateTime();
    notifier().addFile(file);
    notifier().setIsEmpty(false);
    // Stored while still pending, so that if the sheet of a new report is closed during the
    // upload, loadDraftFiles finds the file and uploads it again.
    saveDraftFiles();
    auto upload = uploadFileImmediately(file);
    co_await upload;
}

// Takes the file by value, because callers may pass an element of the state's list, which changes
// while the upload runs. The fresh pick, the retry and the restored draft share this path.
QCoro::Task<void> SubReportSideSheet::uploadFileImmediately(UploadedFile file) {
    notifier().updateFileStatus(file.id, UploadStatus::uploading);
    const QPointer<SubReportSideSheet> self(this);
    // Holds a share of the use case across the await, so it stays alive until the upload has
    // ended.
    const std::shared_ptr<UploadFileUseCase> useCase = container_.read(uploadFileUseCaseProvider);
    UploadFileUseCase::Params params;
    params.filePath = file.filePath;
    params.fileName = file.fileName.value_or(QStringLiteral("file"));
    const QString id = file.id;
    // Progress can still be reported after the sheet has closed, hence the QPointer. The id is
    // captured and not the file, since the entry in the state is the one to update.
    params.onProgress = [self, id](double progress) {
        if (self) {
            self->notifier().updateFileProgress(id, progress);
        }
    };
    params.typeOverride = FileUploadType::report;
    // The payload is left out when no conversation id is known, rather than sent with an empty
    // one.
    if (!params_.conversationId.isEmpty()) {
        params.payload = QJsonObject{{QStringLiteral("conversation_id"), params_.conversationId}};
    }
    auto call = useCase->call(std::move(params));
    const Result<UploadedFile> result = co_await call;
    if (!self) {
        co_return;
    }
    if (const auto* success = result.success()) {
        notifier().applyFileApiResponse(id, success->data);
    } else {
        const QString error = result.error().value_or(QString());
        // The failed file stays in the list: the retry handler looks for this status, and sending
        // is blocked until the file is retried or removed.
        notifier().updateFileStatus(id, UploadStatus::failed, error);
        AppToast::Options options;
        options.isError = true;
        AppToast::show(
            AppLocalizations::orEnglish(this).conversationTexts().report_upload_failed_prefix() +
                error,
            options);
    }
    // Stored after both outcomes, so a restored draft knows which files still need an upload.
    saveDraftFiles();
}

void SubReportSideSheet::saveDraftFiles() {
    notifier().persistDraftFiles(!isNew());
}

void SubReportSideSheet::populateInitialAttachments() {
    // The optional is read untested, so the caller has to make sure it is set, as
    // seedAfterFirstFrame does.
    for (const AttachmentModel& attachment : *params_.initialAttachments) {
        UploadedFile file;
        // Keeps the attachment's own id instead of a local one. hasChanges and onSend rely on this
        // when they compare the list with initialAttachmentIds.
        file.id = attachment.id;
        file.fileName = attachment.fileName;
        file.source = FileSource::file;
        file.type = attachment.type == AttachmentType::image ? FileType::image : FileType::other;
        file.uploadStatus = UploadStatus::completed;
        file.uploadProgress = 1.0;
        file.uploadUrl = attachment.fileUrl;
        file.thumbnailUrl = attachment.fileResizeUrl;
        file.createdAt = QDateTime::currentDateTime();
        notifier().addInitialAttachment(file);
    }
    recomputeIsEmpty();
}

QCoro::Task<void> SubReportSideSheet::loadDraftFiles() {
    const QList<UploadedFile> restored = notifier().restoreDraftFiles();
    if (restored.isEmpty()) {
        co_return;
    }
    recomputeIsEmpty();
    const QPointer<SubReportSideSheet> self(this);
    for (const UploadedFile& file : restored) {
        if (!self) {
            co_return;
        }
        // Whatever had not completed is uploaded again, a failed file included. The loop runs over
        // its own copy of the list, one file at a time, and stops when the sheet is gone.
        if (file.uploadStatus != UploadStatus::completed) {
            auto upload = uploadFileImmediately(file);
            co_await upload;
        }
    }
}

void SubReportSideSheet::removeAttachment(const QString& id) {
    // The file has to leave the state first, as both calls below work from the list that remains.
    notifier().removeFileById(id);
    recomputeIsEmpty();
    saveDraftFiles();
}

void SubReportSideSheet::recomputeIsEmpty() {
    // Used where the files have changed and the text has not. Whitespace alone counts as empty,
    // and a single file makes the report non-empty.
    notifier().setIsEmpty(reportPlainText(*controller_).trimmed().isEmpty() &&
                          state().selectedFiles.isEmpty());
}

// The answer tells eventFilter whether the paste is settled. True means an image was found, even
// if it was refused or could not be written; false lets the clipboard's text be inserted instead.
QCoro::Task<bool> SubReportSideSheet::handlePasteImage() {
    const QPointer<SubReportSideSheet> self(this);
    auto reading = ClipboardImageUtil::readImage();
    const Result<std::optional<PastedImage>> read = co_await reading;
    if (!self) {
        co_return false;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    AppToast::Options errorToast;
    errorToast.isError = true;
    const auto* success = read.success();
    if (!success) {
        AppToast::show(texts.conversationTexts().report_paste_failed_prefix() +
                           read.error().value_or(QString()),
                       errorToast);
        co_return false;
    }
    if (!success->data) {
        co_return false;
    }
    // The limit is compared with all selected files, not with the images alone.
    if (state().selectedFiles.size() >= kPasteImageLimit) {
        AppToast::show(texts.conversationTexts().report_paste_limit(), errorToast);
        co_return true;
    }
    const PastedImage image = *success->data;
    const PastedImageNaming naming = ClipboardImageUtil::buildPastedImageNaming(image.extension);
    const QString folder = appTemporaryDirectory();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(naming.fileName);
    QFile out(path);
    // The file is readable and writable by its owner alone, as the temporary folder may be shared.
    // flush is part of the test because a write can succeed into the buffer and fail on its way to
    // the disk.
    if (!out.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(image.bytes) != image.bytes.size() || !out.flush()) {
        AppToast::show(texts.conversationTexts().report_paste_failed_prefix() + out.errorString(),
                       errorToast);
        co_return true;
    }
    out.close();
    // From here the pasted image takes the same path as a picked file: queue, state, upload.
    pickedFiles_.emplace_back(naming.displayName, path, qint64(image.bytes.size()),
                              FileSource::gallery);
    drainPickedFiles();
    co_return true;
}

// ---- mentions ----

MentionPickerKey SubReportSideSheet::mentionKey() const {
    // The slug keeps the pickers of two conversations apart, and the fixed first part separates
    // this editor from others that use the same providers.
    return MentionPickerKey{QStringLiteral("sub_report"), params_.slug};
}

void SubReportSideSheet::handleMentionFromEditor() {
    const QString text = reportPlainText(*controller_);
    const int caret = controller_->selectionBase();
    // Both pickers get the same text and caret, and each decides for itself whether its list
    // opens.
    container_.read(mentionInputNotifierProvider(mentionKey())).onTextChanged(text, caret);
    container_.read(keywordMentionInputNotifierProvider(mentionKey())).onTextChanged(text, caret);
}

void SubReportSideSheet::refreshPickers() {
    const auto& members = container_.read(mentionInputNotifierProvider(mentionKey())).state();
    // A closed list keeps its old values and is just hidden, which saves rebuilding it on each
    // keystroke.
    if (members.isOpen) {
        memberOverlay_->setValues(members.filtered, members.isLoading, members.error,
                                  members.selectedIndex);
    }
    memberOverlay_->setVisible(members.isOpen);
    const auto& keywords =
        container_.read(keywordMentionInputNotifierProvider(mentionKey())).state();
    if (keywords.isOpen) {
        keywordOverlay_->setValues(keywords.filtered, keywords.isLoading, keywords.error,
                                   keywords.selectedIndex);
    }
    keywordOverlay_->setVisible(keywords.isOpen);
}

void SubReportSideSheet::onUserMentionSelected(const MentionableUser& user) {
    MentionInputNotifier& picker = container_.read(mentionInputNotifierProvider(mentionKey()));
    // Read before the insertion: changing the text runs handleMentionFromEditor, which can alter
    // the picker's state. The user may also refer into the picker's own list, so it should not be
    // used after insertMention.
    const int trigger = picker.state().triggerIndex;
    const int queryLength = int(picker.state().query.size());
    MentionPickerHost::insertMention(
        *controller_, trigger, queryLength,
        MentionEmbed::fromMention(user.id, user.name, user.profile).toEmbedObject());
    picker.close();
}

void SubReportSideSheet::onKeywordSelected(const MentionableKeyword& keyword) {
    KeywordMentionInputNotifier& picker =
        container_.read(keywordMentionInputNotifierProvider(mentionKey()));
    // As with people, the position and length are taken first, since the insertion reports a text
    // change to this same picker.
    const int trigger = picker.state().triggerIndex;
    const int queryLength = int(picker.state().query.size());
    MentionPickerHost::insertMention(
        *controller_, trigger, queryLength,
        KeywordMentionEmbed::fromKeyword(keyword.id, keyword.name).toEmbedObject());
    picker.close();
}

// ---- keys ----

void SubReportSideSheet::insertTextIntoEditor(const QString& text) {
    RichTextController& c = *controller_;
    const bool selected = c.hasBeenSelected();
    // An editor that has never had a selection gets the text at its end, before the final line
    // break: a document of length 4 holding "abc\n" is filled at 3. A selection is replaced, and
    // the caret goes behind the new text.
    const int start = selected ? c.selectionStart() : c.length() - 1;
    const int end = selected ? c.selectionEnd() : start;
    c.replaceText(start, end - start, text, start + int(text.size()));
}

bool SubReportSideSheet::handlePickerKey(const QKeyEvent& key) {
    MentionInputNotifier& members = container_.read(mentionInputNotifierProvider(mentionKey()));
    KeywordMentionInputNotifier& keywords =
        container_.read(keywordMentionInputNotifierProvider(mentionKey()));
    // Generic because the two notifiers share no type here, just the same member names. It returns
    // true when the key was used up and must not reach the editor.
    const auto apply = [&](auto& picker, const auto& onTake) {
        const auto& s = picker.state();
        const int count = int(s.filtered.size());
        switch (MentionPickerHost::keyAction(key, s.isOpen, count)) {
        case MentionPickerHost::KeyAction::passOn:
            return false;
        case MentionPickerHost::KeyAction::selectPrevious:
            picker.selectPrevious();
            return true;
        case MentionPickerHost::KeyAction::selectNext:
            picker.selectNext();
            return true;
        case MentionPickerHost::KeyAction::take:
            // The index goes through takenIndex together with the count before it is used, and the
            // element is passed on as a reference into the picker's list.
            onTake(s.filtered.at(MentionPickerHost::takenIndex(s.selectedIndex, count)));
            return true;
        }
        return false;
    };
    // The person list takes the keys when both could.
    if (apply(members, [this](const MentionableUser& user) { onUserMentionSelected(user); })) {
        return true;
    }
    return apply(keywords,
                 [this](const MentionableKeyword& keyword) { onKeywordSelected(keyword); });
}

bool SubReportSideSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An event filter must answer at once, but the clipboard image is read asynchronously. So
        // the paste is always taken from the editor, and plain text is inserted by hand once it is
        // known that there was no image.
        if (key->matches(QKeySequence::Paste)) {
            const QPointer<SubReportSideSheet> self(this);
            // The sheet is passed as a parameter and not captured: parameters are copied into the
            // coroutine, while captures live in the lambda object, which is gone after this
            // statement.
            [](QPointer<SubReportSideSheet> sheet) -> QCoro::Task<void> {
                auto pasting = sheet->handlePasteImage();
                const bool tookImage = co_await pasting;
                // The clipboard's text is read after the image attempt, and just when the sheet
                // still exists.
                if (!sheet || tookImage) {
                    co_return;
                }
                const QString text = QGuiApplication::clipboard()->text();
                if (!text.isEmpty()) {
                    sheet->insertTextIntoEditor(text);
                }
            }(self);
            return true;
        }
        if (handlePickerKey(*key)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

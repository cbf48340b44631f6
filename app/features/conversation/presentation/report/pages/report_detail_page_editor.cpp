/*
 * Opens the report editor for a new report, a server draft or a sent report, and supplies the
 * calls the editor makes when the user sends or saves. The two params builders fill in the
 * starting content and the callbacks, and the show methods place the editor in a side sheet.
 * Sending a new report goes through the message notifier, while drafts go through use cases whose
 * results meet in settleDraftCall. The callbacks' result tells the editor whether the call
 * succeeded, except that editing a sent report answers true as soon as the edit has started. Slug
 * and container are copied before a wait, because the page may switch conversation or be destroyed
 * meanwhile.
 */
#include "features/attachment/domain/entities/file_source.h"
#include "features/conversation/domain/usecases/create_message_draft_use_case.h"
#include "features/conversation/domain/usecases/send_message_draft_use_case.h"
#include "features/conversation/domain/usecases/update_message_draft_use_case.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/pages/report_detail_page_state.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/report/widgets/sub_report_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QFileInfo>
#include <QTimer>

namespace {

// Dropped files join the editor one after another, as picked files do.
QCoro::Task<void> addDroppedReportFiles(QPointer<SubReportSideSheet> sheet, QList<QUrl> files) {
    for (const QUrl& url : files) {
        // Tested before each file, since the user may close the editor while the previous one is
        // still being added.
        if (!sheet) {
            co_return;
        }
        const QFileInfo info(url.toLocalFile());
        // Skips folders, missing files and URLs that are not local, for which toLocalFile gives an
        // empty path. Dropping a folder, a web link and one PDF therefore adds just the PDF.
        if (!info.isFile()) {
            continue;
        }
        QCoro::Task<void> adding = sheet->addFileAndUpload(info.fileName(), info.absoluteFilePath(),
                                                           info.size(), FileSource::file);
        co_await adding;
    }
}

} // namespace

// With a draft the editor starts from its content and sends it as that draft; without one it
// starts empty and sends a new message.
SubReportSideSheetParams
ReportDetailPage::State::newReportEditorParams(const std::optional<MessageDraft>& draft) {
    const LifetimeToken alive = guard_.token();
    SubReportSideSheetParams params;
    params.slug = slug_;
    params.conversationId = resolveConversationId();
    if (draft) {
        params.draftId = draft->id;
        params.initialContent = draft->message;
        params.draftUploadIds = draft->uploadIds;
        // Computed once: the same text goes out if the draft is sent from the editor.
        if (draft->scheduledAt) {
            // Written in UTC with milliseconds, so 09:30 in a zone two hours ahead of UTC ends in
            // T07:30:00.000Z.
            params.draftScheduledAt = draft->scheduledAt->toUTC().toString(Qt::ISODateWithMs);
        }
        params.replyToId = draft->replyToId;
        params.initialAttachments = draft->attachments;
    }
    // Copied out because the callbacks run long after this method returns, when the draft
    // reference may no longer be valid.
    const std::optional<QString> draftId = draft ? std::optional<QString>(draft->id) : std::nullopt;
    const std::optional<QString> replyToId = draft ? draft->replyToId : std::nullopt;
    const std::optional<QString> scheduledAt = params.draftScheduledAt;
    // The third argument, the removed uploads, goes unused here; it matters when a sent report is
    // edited. The captures are read before the first suspension, so the coroutine does not depend
    // on the closure once it is waiting.
    params.onSend = [this, alive, draftId, replyToId,
                     scheduledAt](QString body, std::optional<QStringList> uploadIds,
                                  std::optional<QStringList>) -> QCoro::Task<std::optional<bool>> {
        if (!alive) {
            co_return false;
        }
        // A draft goes out under its own id, with the reply target and schedule it had when the
        // editor was opened.
        if (draftId) {
            QCoro::Task<std::optional<bool>> sending =
                sendDraftApi(*draftId, body, replyToId, scheduledAt, uploadIds);
            co_return co_await sending;
        }
        // The presence of the list decides, not its length: nullopt gives a text message, and any
        // list, even one holding only images, gives a file message.
        const MessageType type = uploadIds ? MessageType::file : MessageType::text;
        QCoro::Task<std::optional<bool>> sending = sendMessageWithMedia(body, type, uploadIds);
        co_return co_await sending;
    };
    // Unlike onSend, the two draft callbacks take the reply target and the time from the editor's
    // arguments, not from the draft captured above.
    params.onSaveDraft = [this,
                          alive](QString body, std::optional<QStringList> uploadIds,
                                 std::optional<QString> replyTo,
                                 std::optional<QString> at) -> QCoro::Task<std::optional<bool>> {
        if (!alive) {
            co_return false;
        }
        QCoro::Task<std::optional<bool>> saving = saveDraftApi(body, uploadIds, replyTo, at);
        co_return co_await saving;
    };
    params.onUpdateDraft = [this,
                            alive](QString id, QString body, std::optional<QStringList> uploadIds,
                                   std::optional<QString> replyTo,
                                   std::optional<QString> at) -> QCoro::Task<std::optional<bool>> {
        if (!alive) {
            co_return false;
        }
        QCoro::Task<std::optional<bool>> updating =
            updateDraftApi(id, body, uploadIds, replyTo, at);
        co_return co_await updating;
    };
    return params;
}

void ReportDetailPage::State::showSubReportSideSheet(std::optional<MessageDraft> draft,
                                                     QList<QUrl> droppedFiles) {
    auto* sheet = new SubReportSideSheet(container_, newReportEditorParams(draft));
    QWidget* window = page_.window();
    // On desktop the sheet takes a fixed share of the window's width, and on smaller screens all
    // of it.
    const double width = ScreenSizeUtil::isDesktopSize(&page_)
                             ? window->width() * AppSideSheet::kAdaptiveDesktopWidthFactor
                             : double(window->width());
    QCoro::Task<QVariant> shown = AppSideSheet::right(&page_, sheet, width);
    if (!droppedFiles.isEmpty()) {
        // After the editor has put back its own saved files.
        QPointer<SubReportSideSheet> target(sheet);
        // Two guards cover two periods: with the sheet as context the timer does not fire once the
        // sheet is destroyed, and the QPointer protects the uploads that follow.
        QTimer::singleShot(0, sheet, [target, droppedFiles] {
            QCoro::Task<void> adding = addDroppedReportFiles(target, droppedFiles);
        });
    }
}

// The callbacks here capture the container, slug and id but not this, so they keep working on the
// original conversation even if the page has moved to another one or is gone.
SubReportSideSheetParams
ReportDetailPage::State::editReportEditorParams(const ChatMessage& report) {
    SubReportSideSheetParams params;
    params.slug = slug_;
    params.conversationId = resolveConversationId();
    params.initialContent = report.content;
    params.isEditing = true;
    // The initial attachments are left unset, not set to an empty list, when the report has none.
    if (!report.attachments.isEmpty()) {
        QList<AttachmentModel> attachments;
        for (const Attachment& attachment : report.attachments) {
            attachments.append(AttachmentModel(attachment));
        }
        params.initialAttachments = attachments;
    }
    params.messageId = report.id;
    // With seeMore set, the content passed above is not the complete body; onRequestFullContent
    // asks the notifier for the rest.
    params.awaitFullContent = report.seeMore;
    const QString id = report.id;
    ProviderContainer* container = &container_;
    const QString slug = slug_;
    params.onRequestFullContent = [container, slug, id] {
        QCoro::Task<void> fetching =
            container->read(messageListProvider(slug)).notifier().seeMoreMessage(id);
    };
    // The edit is started, not awaited: the editor closes and the outcome reaches the list
    // through the message state.
    params.onSend =
        [container, slug,
         id](QString body, std::optional<QStringList> uploadIds,
             std::optional<QStringList> removedUploadIds) -> QCoro::Task<std::optional<bool>> {
        QCoro::Task<void> editing = container->read(messageListProvider(slug))
                                        .notifier()
                                        .editMessage(id, body, uploadIds, removedUploadIds);
        // True means that the edit was started, not that it was saved.
        co_return true;
    };
    return params;
}

void ReportDetailPage::State::showEditMessageSideSheet(const ChatMessage& report) {
    auto* sheet = new SubReportSideSheet(container_, editReportEditorParams(report));
    QWidget* window = page_.window();
    const double width = ScreenSizeUtil::isDesktopSize(&page_)
                             ? window->width() * AppSideSheet::kAdaptiveDesktopWidthFactor
                             : double(window->width());
    QCoro::Task<QVariant> shown = AppSideSheet::right(&page_, sheet, width);
}

QCoro::Task<std::optional<bool>>
ReportDetailPage::State::sendMessageWithMedia(QString body, MessageType type,
                                              std::optional<QStringList> uploadIds) {
    // Sends a new report and judges the outcome by the conversation's message state. Everything
    // needed after the wait is copied into locals first, since this may be gone by then.
    MessageNotifier& notifier = container_.read(messageListProvider(slug_)).notifier();
    const QString slug = slug_;
    ProviderContainer* container = &container_;
    QCoro::Task<bool> sending = notifier.sendMessage(body, type, uploadIds);
    co_await sending;
    // The bool from sendMessage is not used: an error in the state gives false, no error gives
    // true.
    co_return !container->read(messageListProvider(slug)).state().error.has_value();
}

// Common ending of the draft calls. No failure refreshes the draft list and returns true; a
// failure shows a toast and returns false. An empty message still counts as a failure and is
// replaced by the fallback, while a text such as "Too long" is shown as it is.
bool ReportDetailPage::State::settleDraftCall(const QString& slug,
                                              const std::optional<QString>& failure,
                                              const QString& fallback) {
    if (!failure) {
        container_.invalidate(messageDraftListProvider(slug));
        return true;
    }
    AppToast::show(failure->isEmpty() ? fallback : *failure, AppToast::Options{.isError = true});
    return false;
}

QCoro::Task<std::optional<bool>>
ReportDetailPage::State::saveDraftApi(QString body, std::optional<QStringList> uploadIds,
                                      std::optional<QString> replyToId,
                                      std::optional<QString> scheduledAt) {
    const LifetimeToken alive = guard_.token();
    // Kept from before the wait, so the list refreshed afterwards is that of the conversation the
    // draft was saved in, even if setArgs has switched the page.
    const QString slug = slug_;
    ProviderContainer* container = &container_;
    const std::shared_ptr<CreateMessageDraftUseCase> useCase =
        container->read(createMessageDraftUseCaseProvider);
    QCoro::Task<Result<MessageDraft>> saving =
        useCase->call(slug, body, uploadIds, replyToId, scheduledAt);
    const Result<MessageDraft> result = co_await saving;
    // With the page gone the editor still gets the real outcome, but the toast and the list
    // refresh are skipped, as both go through this.
    if (!alive) {
        co_return result.isSuccess();
    }
    co_return settleDraftCall(
        slug, result.failure() ? std::optional(result.failure()->message) : std::nullopt,
        AppLocalizations::orEnglish(&page_).conversationTexts().report_failed_to_save_draft());
}

// Works like saveDraftApi, but changes the existing draft named by draftId.
QCoro::Task<std::optional<bool>> ReportDetailPage::State::updateDraftApi(
    QString draftId, QString body, std::optional<QStringList> uploadIds,
    std::optional<QString> replyToId, std::optional<QString> scheduledAt) {
    const LifetimeToken alive = guard_.token();
    const QString slug = slug_;
    ProviderContainer* container = &container_;
    const std::shared_ptr<UpdateMessageDraftUseCase> useCase =
        container->read(updateMessageDraftUseCaseProvider);
    QCoro::Task<Result<MessageDraft>> updating =
        useCase->call(draftId, slug, body, uploadIds, replyToId, scheduledAt);
    const Result<MessageDraft> result = co_await updating;
    if (!alive) {
        co_return result.isSuccess();
    }
    co_return settleDraftCall(
        slug, result.failure() ? std::optional(result.failure()->message) : std::nullopt,
        AppLocalizations::orEnglish(&page_).conversationTexts().report_failed_to_update_draft());
}

// Sends a draft and then reloads the conversation. If the page goes away during the send, the
// outcome is returned without a reload.
QCoro::Task<std::optional<bool>> ReportDetailPage::State::sendDraftApi(
    QString draftId, QString body, std::optional<QString> replyToId,
    std::optional<QString> scheduledAt, std::optional<QStringList> uploadIds) {
    const LifetimeToken alive = guard_.token();
    const QString slug = slug_;
    ProviderContainer* container = &container_;
    const std::shared_ptr<SendMessageDraftUseCase> useCase =
        container->read(sendMessageDraftUseCaseProvider);
    QCoro::Task<Result<QString>> sending =
        useCase->call(draftId, slug, body, uploadIds, replyToId, scheduledAt);
    const Result<QString> result = co_await sending;
    if (!alive) {
        co_return result.isSuccess();
    }
    // Has to come before the reload: on failure the toast has been shown and the coroutine stops,
    // and on success the draft list is already marked for refresh.
    if (!settleDraftCall(slug,
                         result.failure() ? std::optional(result.failure()->message) : std::nullopt,
                         AppLocalizations::orEnglish(&page_)
                             .conversationTexts()
                             .report_failed_to_update_draft())) {
        co_return false;
    }
    // The sent (or now scheduled) report shows after a reload.
    MessageNotifier& notifier = container->read(messageListProvider(slug)).notifier();
    // Awaited, so the editor is told true only after the reload has finished. The outcome of the
    // reload does not change that answer.
    QCoro::Task<void> loading = notifier.loadMessages();
    co_await loading;
    co_return true;
}

/*
 * Carries out a tap on an attachment's download control and words the failures. The saved path in
 * the attachment's FileDownloadState decides: without one a manual job goes into the queue, with
 * one the file manager is opened on it. Neither branch reports back to the caller. When revealing
 * fails, the saved path is looked up again, so that the next tap acts on a fresh answer.
 */
#include "features/attachment/presentation/offered/download_actions.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/domain/entities/attachment_download_job.h"
#include "features/attachment/domain/repositories/attachment_download_queue.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/attachment_texts.h"
#include "shared/toast/app_toast.h"
#include "utils/files/reveal_file_util.h"

#include <QPointer>
#include <QWidget>

void downloadOrRevealAttachment(QWidget* context, ProviderContainer& container,
                                const Attachment& attachment) {
    const FileDownloadState state = container.read(fileDownloadProvider(attachment.id));
    if (!state.savedPath) {
        std::shared_ptr<AttachmentDownloadQueue> queue =
            container.read(attachmentDownloadQueueProvider);
        // Not awaited: the control follows the queue's state, the outcome host the result.
        queue->enqueue(
            AttachmentDownloadJob::forAttachment(attachment, AttachmentDownloadKind::manual));
        return;
    }
    // The task is not awaited. It takes the attachment and the path by value, so it keeps its own
    // copies after this function has returned.
    revealSavedAttachment(context, container, attachment, *state.savedPath);
}

QCoro::Task<void> revealSavedAttachment(QWidget* context, ProviderContainer& container,
                                        Attachment attachment, QString savedPath) {
    // The widget can be closed during the await. The guard is null then, and the coroutine ends
    // without using the container or showing a toast.
    QPointer<QWidget> guard(context);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    // Looked up before the await, because `context` may no longer exist afterwards.
    const QString failure = texts.attachmentTexts().could_not_open_folder();
    auto revealing = RevealFileUtil::revealInFileManager(savedPath);
    const bool revealed = co_await std::move(revealing);
    if (revealed || !guard) {
        co_return;
    }
    container.read(savedAttachmentPathProvider(attachment.id)).revalidateSavedPath();
    AppToast::show(failure, AppToast::Options{.isError = true});
}

void showAttachmentDownloadFailureToast(QWidget* context, const QString& error) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    AppToast::show(
        texts.attachmentTexts().file_download_failed(),
        AppToast::Options{.isError = true,
                          .subtitle = error.isEmpty()
                                          ? texts.unexpected_error_occurred()
                                          : AppLocalizationsExt::resolve_api_error(texts, error)});
}

/*
 * Combines the queue's live progress with the saved path from the records into what one download
 * control shows. The path notifier listens to the queue and looks the record up again once its
 * attachment leaves the active entries. fileDownloadProvider watches both sources and is computed
 * anew when either changes.
 */
#include "features/attachment/presentation/providers/download_controls_providers.h"

#include "features/attachment/domain/repositories/downloaded_attachment_repository.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "framework/state/ref.h"

#include <QDateTime>

std::optional<QString> SavedAttachmentPathNotifier::build(Ref& ref) {
    // Taken before listening, so that a download already running when the notifier is built is
    // also noticed when it ends.
    wasActive_ = ref.read(attachmentDownloadStateProvider).state().active.contains(attachmentId_);
    ref.listen(attachmentDownloadStateProvider, [this](const AttachmentDownloadQueueState& s) {
        const bool active = s.active.contains(attachmentId_);
        // True only on the step from active to not active; progress changes in between start no
        // lookup.
        const bool ended = wasActive_ && !active;
        wasActive_ = active;
        if (ended) {
            refresh();
        }
    });
    refresh();
    return std::nullopt;
}

QCoro::Task<void> SavedAttachmentPathNotifier::refresh() {
    // The notifier can be disposed with its last view during the lookup; the token then keeps the
    // late result from being set.
    const LifetimeToken alive = guard();
    std::shared_ptr<DownloadedAttachmentRepository> records =
        ref().read(downloadedAttachmentRepositoryProvider);
    auto lookup = records->findExistingDownloadPath(attachmentId_);
    const std::optional<QString> path = co_await std::move(lookup);
    if (alive) {
        setState(path);
    }
}

void SavedAttachmentPathNotifier::recordSaved(const QString& path) {
    if (!mounted()) {
        return;
    }
    setState(path);
    ref()
        .read(downloadedAttachmentRepositoryProvider)
        ->recordDownload(attachmentId_, QDateTime::currentDateTime(), path);
}

QCoro::Task<void> SavedAttachmentPathNotifier::revalidateSavedPath() {
    if (!mounted() || !state()) {
        co_return;
    }
    auto refreshing = refresh();
    co_await std::move(refreshing);
}

const NotifierProviderFamily<SavedAttachmentPathNotifier, QString>
    savedAttachmentPathProvider({.name = "savedAttachmentPath", .autoDispose = true});

const ProviderFamily<FileDownloadState, QString> fileDownloadProvider(
    [](Ref& ref, const QString& attachmentId) {
        const AttachmentDownloadQueueState& queue =
            ref.watch(attachmentDownloadStateProvider).state();
        FileDownloadState state;
        // Without an entry, progress stays empty and paused stays false, which is not the same as
        // an entry whose fraction is 0.
        if (const auto it = queue.active.constFind(attachmentId); it != queue.active.cend()) {
            state.progress = it->fraction;
            state.paused = it->paused;
        }
        state.savedPath = ref.watch(savedAttachmentPathProvider(attachmentId)).state();
        return state;
    },
    {.name = "fileDownload", .autoDispose = true});

/*
 * Wires the attachment feature together, from the remote data source through the repository to the
 * use case and the download queue. Providers watch the ones they are built from, so a replaced
 * dependency rebuilds what depends on it. The queue and its visible state are separate: the
 * queue's listener pushes new states into the notifier, and data flows only in that direction.
 */
#include "features/attachment/presentation/providers/attachment_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "features/attachment/data/datasources/attachment_remote_data_source_impl.h"
#include "features/attachment/data/repositories/attachment_repository_impl.h"
#include "features/attachment/data/repositories/data_storage_repository.h"
#include "features/attachment/data/repositories/downloaded_attachment_repository_impl.h"
#include "features/attachment/data/services/attachment_download_queue_impl.h"
#include "features/attachment/domain/usecases/download_attachment_bytes_use_case.h"
#include "framework/state/ref.h"
#include "shared/data_directories.h"
#include "shared/env.h"
#include "utils/files/save_file_util.h"

#include <QDir>

const Provider<std::shared_ptr<AttachmentRemoteDataSource>> attachmentRemoteDataSourceProvider(
    [](Ref&) -> std::shared_ptr<AttachmentRemoteDataSource> {
        Env::defaultUrl();
        return std::make_shared<AttachmentRemoteDataSourceImpl>(BaseAPIService::shared());
    },
    {.name = "attachmentRemoteDataSource"});

const Provider<std::shared_ptr<AttachmentRepository>> attachmentRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AttachmentRepository> {
        return std::make_shared<AttachmentRepositoryImpl>(
            ref.watch(attachmentRemoteDataSourceProvider));
    },
    {.name = "attachmentRepository"});

const Provider<std::shared_ptr<DownloadAttachmentBytesUseCase>>
    downloadAttachmentBytesUseCaseProvider(
        [](Ref& ref) {
            return std::make_shared<DownloadAttachmentBytesUseCase>(
                ref.watch(attachmentRepositoryProvider));
        },
        {.name = "downloadAttachmentBytesUseCase"});

const Provider<std::shared_ptr<DownloadedAttachmentRepository>>
    downloadedAttachmentRepositoryProvider(
        [](Ref& ref) -> std::shared_ptr<DownloadedAttachmentRepository> {
            // The database lives for the process, so its access object does too.
            std::shared_ptr<AppDatabase> database = ref.watch(appDatabaseProvider);
            return std::make_shared<DownloadedAttachmentRepositoryImpl>(
                database->downloadedAttachmentsDao(), nullptr, &SaveFileUtil::publicTwinOf);
        },
        {.name = "downloadedAttachmentRepository"});

const Provider<std::shared_ptr<AttachmentDownloadQueue>> attachmentDownloadQueueProvider(
    [](Ref& ref) -> std::shared_ptr<AttachmentDownloadQueue> {
        const QString privateTemp = appTemporaryDirectory();
        // Without a private temporary directory the queue gets an empty path. Joining the name to
        // an empty QDir would instead point at an attachment_downloads folder under the working
        // directory.
        auto queue = std::make_shared<AttachmentDownloadQueueImpl>(
            ref.watch(attachmentRepositoryProvider),
            ref.watch(downloadedAttachmentRepositoryProvider),
            privateTemp.isEmpty()
                ? QString()
                : QDir(privateTemp).filePath(QStringLiteral("attachment_downloads")),
            ref.timeSource());
        // The state lives in its own provider, made before the queue and gone after it.
        AttachmentDownloadStateNotifier& state = ref.read(attachmentDownloadStateProvider);
        // The listener holds the notifier by reference, so the notifier has to outlive the queue's
        // last publish. It was read, not watched: with a watch, a published state would count as a
        // change of the queue's own input and rebuild the queue.
        queue->setStateListener(
            [&state](const AttachmentDownloadQueueState& next) { state.publish(next); });
        // The callback holds its own shared pointer, so the queue still exists when dispose runs,
        // whoever else has let go of it.
        ref.onDispose([queue] { queue->dispose(); });
        // Comes after the listener is set, so that the restored downloads reach the state
        // provider.
        queue->restorePartials();
        return queue;
    },
    {.name = "attachmentDownloadQueue"});

const NotifierProvider<AttachmentDownloadStateNotifier>
    attachmentDownloadStateProvider({.name = "attachmentDownloadState"});

// The time source is handed over by address, so it has to live as long as the repository uses it.
const Provider<std::shared_ptr<DataStorageRepository>> dataStorageRepositoryProvider(
    [](Ref& ref) { return std::make_shared<DataStorageRepository>(nullptr, &ref.timeSource()); },
    {.name = "dataStorageRepository"});

const NotifierProvider<AutoDownloadSettingsNotifier>
    autoDownloadSettingsProvider({.name = "autoDownloadSettings"});

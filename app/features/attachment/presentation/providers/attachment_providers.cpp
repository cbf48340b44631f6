#include "features/attachment/presentation/providers/attachment_providers.h"

#include "features/attachment/data/repositories/data_storage_repository.h"
#include "features/attachment/data/services/unavailable_attachment_download_queue.h"
#include "framework/state/ref.h"

const Provider<std::shared_ptr<AttachmentDownloadQueue>> attachmentDownloadQueueProvider(
    [](Ref&) -> std::shared_ptr<AttachmentDownloadQueue> {
        return std::make_shared<UnavailableAttachmentDownloadQueue>();
    },
    {.name = "attachmentDownloadQueue"});

const Provider<std::shared_ptr<DataStorageRepository>> dataStorageRepositoryProvider(
    [](Ref& ref) { return std::make_shared<DataStorageRepository>(nullptr, &ref.timeSource()); },
    {.name = "dataStorageRepository"});

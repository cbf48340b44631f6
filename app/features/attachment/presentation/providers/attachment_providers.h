#pragma once

#include "framework/state/provider.h"

#include <memory>

class AttachmentDownloadQueue;
class DataStorageRepository;

// The session's download queue. Until downloads exist it is a stand-in whose jobs end
// at once, not downloaded.
extern const Provider<std::shared_ptr<AttachmentDownloadQueue>> attachmentDownloadQueueProvider;
// The data-storage settings over the process-wide preferences.
extern const Provider<std::shared_ptr<DataStorageRepository>> dataStorageRepositoryProvider;

#pragma once

#include "features/attachment/domain/entities/attachment_download_state.h"
#include "features/attachment/presentation/providers/auto_download_settings_notifier.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>

class AttachmentDownloadQueue;
class AttachmentRemoteDataSource;
class AttachmentRepository;
class DataStorageRepository;
class DownloadAttachmentBytesUseCase;
class DownloadedAttachmentRepository;

// Attachment files over the shared API service (needs DEFAULT_URL).
extern const Provider<std::shared_ptr<AttachmentRemoteDataSource>>
    attachmentRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<AttachmentRepository>> attachmentRepositoryProvider;
extern const Provider<std::shared_ptr<DownloadAttachmentBytesUseCase>>
    downloadAttachmentBytesUseCaseProvider;
// The saved-file records over the application database.
extern const Provider<std::shared_ptr<DownloadedAttachmentRepository>>
    downloadedAttachmentRepositoryProvider;

// The session's download queue; creating it shows the downloads a previous run left
// paused. Lives as long as the container.
extern const Provider<std::shared_ptr<AttachmentDownloadQueue>> attachmentDownloadQueueProvider;

// The queue's state, for screens to watch. The queue publishes into it, so watching it
// does not create the queue (and its HTTP client).
class AttachmentDownloadStateNotifier : public Notifier<AttachmentDownloadQueueState> {
public:
    void publish(AttachmentDownloadQueueState next) { setState(std::move(next)); }

protected:
    AttachmentDownloadQueueState build(Ref&) override { return {}; }
};
extern const NotifierProvider<AttachmentDownloadStateNotifier> attachmentDownloadStateProvider;

// The data-storage settings over the process-wide preferences.
extern const Provider<std::shared_ptr<DataStorageRepository>> dataStorageRepositoryProvider;
// The "Data & Storage" choices; kept while the container lives, over
// dataStorageRepositoryProvider and settingsRepositoryProvider.
extern const NotifierProvider<AutoDownloadSettingsNotifier> autoDownloadSettingsProvider;

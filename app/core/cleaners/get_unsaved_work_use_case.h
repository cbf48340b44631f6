#pragma once

#include "core/cleaners/local_data_stores.h"
#include "core/cleaners/unsaved_work.h"

#include "framework/state/provider.h"

#include <functional>
#include <memory>

class SharedPrefUtils;

// Gathers what a logout would lose, for the logout confirmation.
class GetUnsavedWorkUseCase {
public:
    GetUnsavedWorkUseCase(StoreProbe hasRestorableTranscriptDraft, StoreProbe hasPendingMessages,
                          std::shared_ptr<SharedPrefUtils> prefs,
                          std::function<bool()> isLiveRecording);

    // Never fails: a source that cannot answer counts as holding nothing.
    QCoro::Task<UnsavedWork> call();

private:
    StoreProbe hasRestorableTranscriptDraft_;
    StoreProbe hasPendingMessages_;
    std::shared_ptr<SharedPrefUtils> prefs_;
    std::function<bool()> isLiveRecording_;
};

extern const Provider<std::shared_ptr<GetUnsavedWorkUseCase>> getUnsavedWorkUseCaseProvider;

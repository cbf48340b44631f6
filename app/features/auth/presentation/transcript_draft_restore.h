#pragma once

#include "framework/state/provider.h"

#include <memory>

// Offers the newest restorable transcript draft of the meeting minutes again, clearing the
// once-per-run "already offered" flag. The meeting minutes replace the default, which has
// no draft to offer and only logs.
class TranscriptDraftRestoreNotifier {
public:
    virtual ~TranscriptDraftRestoreNotifier() = default;
    virtual void reoffer();
};

extern const Provider<std::shared_ptr<TranscriptDraftRestoreNotifier>>
    transcriptDraftRestoreProvider;

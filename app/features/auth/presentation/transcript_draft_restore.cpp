/*
 * Builds the default object behind the provider; callers hold it through a base-class pointer, so
 * the virtual reoffer() decides what really happens.
 */
#include "features/auth/presentation/transcript_draft_restore.h"

#include "core/logging/dev_log.h"

void TranscriptDraftRestoreNotifier::reoffer() {
    devLog(QStringLiteral("no transcript draft restore available"),
           QStringLiteral("TranscriptDraftRestoreNotifier"));
}

const Provider<std::shared_ptr<TranscriptDraftRestoreNotifier>> transcriptDraftRestoreProvider(
    [](Ref&) { return std::make_shared<TranscriptDraftRestoreNotifier>(); },
    {.name = "transcriptDraftRestore"});

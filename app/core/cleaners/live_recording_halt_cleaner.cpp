/*
 * Calls the supplied halt function once per clearing, or logs that there is none; nothing is
 * awaited.
 */
#include "core/cleaners/live_recording_halt_cleaner.h"

#include "core/logging/dev_log.h"

namespace {
const QString kRecordingHaltLog = QStringLiteral("LiveRecordingHaltCleaner");
}

LiveRecordingHaltCleaner::LiveRecordingHaltCleaner(std::function<void()> haltDraftPersistence)
    : halt_(std::move(haltDraftPersistence)) {
}

QCoro::Task<void> LiveRecordingHaltCleaner::clear() {
    if (!halt_) {
        devLog(QStringLiteral("no live recording — nothing to halt"), kRecordingHaltLog);
        co_return;
    }
    // Runs to its end before the task completes, so the halt is in force when the next cleaner
    // starts.
    halt_();
    devLog(QStringLiteral("draft writes halted"), kRecordingHaltLog);
}

#pragma once

#include "core/cleaners/local_data_cleaner.h"

#include <functional>

// Stops the live recording from writing transcript drafts, so the drafts cleared after
// it are not written again.
class LiveRecordingHaltCleaner final : public LocalDataCleaner {
public:
    // `haltDraftPersistence`: LiveRecordingNotifier.haltDraftPersistence; empty while
    // live recording is not part of the app.
    explicit LiveRecordingHaltCleaner(std::function<void()> haltDraftPersistence);

    QString name() const override { return QStringLiteral("live_recording_halt"); }
    QCoro::Task<void> clear() override;

private:
    std::function<void()> halt_;
};

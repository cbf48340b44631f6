#pragma once

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/db/audio_waveform_row.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

// Every statement on audio_waveforms. Catches nothing.
class AudioWaveformsDao {
public:
    explicit AudioWaveformsDao(AppDatabase& database) : database_(database) {}

    // Insert, or overwrite all three columns of the same attachment id.
    QCoro::Task<void> upsert(QString attachmentId, QString amplitudes, QDateTime recordedAt);
    QCoro::Task<std::optional<AudioWaveformRow>> findByAttachmentId(QString attachmentId);
    QCoro::Task<int> deleteByAttachmentId(QString attachmentId);
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& database_;
};

#pragma once

#include <QDateTime>
#include <QString>

// One row of audio_waveforms.
struct AudioWaveformRow {
    QString attachmentId;
    // Decimal integers joined with ",".
    QString amplitudes;
    QDateTime recordedAt;

    bool operator==(const AudioWaveformRow&) const = default;
};

// Insert values of audio_waveforms; all three are required.
struct AudioWaveformsCompanion {
    QString attachmentId;
    QString amplitudes;
    QDateTime recordedAt;

    static AudioWaveformsCompanion insert(QString attachmentId, QString amplitudes,
                                          QDateTime recordedAt) {
        return {std::move(attachmentId), std::move(amplitudes), std::move(recordedAt)};
    }

    bool operator==(const AudioWaveformsCompanion&) const = default;
};

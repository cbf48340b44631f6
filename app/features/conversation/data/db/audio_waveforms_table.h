#pragma once

#include <QString>

// Level samples of this device's own voice recordings, keyed by the uploaded file's id.
class AudioWaveformsTable {
public:
    static constexpr const char* tableName = "audio_waveforms";

    static QString declaration() {
        return QStringLiteral("attachment_id TEXT NOT NULL, "
                              "amplitudes TEXT NOT NULL, "
                              "recorded_at INTEGER NOT NULL, "
                              "PRIMARY KEY (attachment_id)");
    }
};

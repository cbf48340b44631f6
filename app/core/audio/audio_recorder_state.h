#pragma once

#include "core/audio/upload_status.h"

#include <QString>

#include <chrono>
#include <optional>

enum class AudioRecorderStatus { idle, recording, recorded, playing };

enum class AudioRecorderError {
    permissionRequired,
    permissionDenied,
    noMicrophone,
    notSupported,
    recordingFailed,
    stopFailed,
    playFailed,
    uploadFailed,
};

// One recorder failure; `seq` grows with every new failure, so listeners see a repeated
// failure as new.
struct AudioRecorderFailure {
    QString detail;
    AudioRecorderError error = AudioRecorderError::recordingFailed;
    int seq = 0;

    bool operator==(const AudioRecorderFailure&) const = default;
};

struct AudioRecorderStateUpdate;

// The voice recorder of the message composer.
struct AudioRecorderState {
    AudioRecorderStatus status = AudioRecorderStatus::idle;
    // The recorded file.
    std::optional<QString> recordedPath;
    std::chrono::milliseconds duration{0};
    std::optional<AudioRecorderFailure> failure;
    UploadStatus uploadStatus = UploadStatus::pending;
    // 0 to 1.
    double uploadProgress = 0.0;
    // The server's upload id.
    std::optional<QString> uploadId;

    bool operator==(const AudioRecorderState&) const = default;

    // A failure can be replaced but not cleared this way.
    AudioRecorderState copyWith(const AudioRecorderStateUpdate& update) const;
};

// The fields a copyWith replaces; the clear flags set theirs to nothing.
struct AudioRecorderStateUpdate {
    std::optional<AudioRecorderStatus> status;
    std::optional<QString> recordedPath;
    bool clearRecordedPath = false;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<AudioRecorderFailure> failure;
    std::optional<UploadStatus> uploadStatus;
    std::optional<double> uploadProgress;
    std::optional<QString> uploadId;
    bool clearUploadId = false;
};

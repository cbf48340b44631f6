#include "core/audio/audio_recorder_state.h"

AudioRecorderState AudioRecorderState::copyWith(const AudioRecorderStateUpdate& update) const {
    AudioRecorderState next = *this;
    if (update.status) {
        next.status = *update.status;
    }
    if (update.clearRecordedPath) {
        next.recordedPath.reset();
    } else if (update.recordedPath) {
        next.recordedPath = update.recordedPath;
    }
    if (update.duration) {
        next.duration = *update.duration;
    }
    if (update.failure) {
        next.failure = update.failure;
    }
    if (update.uploadStatus) {
        next.uploadStatus = *update.uploadStatus;
    }
    if (update.uploadProgress) {
        next.uploadProgress = *update.uploadProgress;
    }
    if (update.clearUploadId) {
        next.uploadId.reset();
    } else if (update.uploadId) {
        next.uploadId = update.uploadId;
    }
    return next;
}

/*
 * Builds the next recorder state from a full copy and the fields set in the update, so an update
 * holding only uploadProgress 0.5 keeps the path, duration and last failure.
 */
#include "core/audio/audio_recorder_state.h"

#include "utils/common/apply_change.h"

AudioRecorderState AudioRecorderState::copyWith(const AudioRecorderStateUpdate& update) const {
    AudioRecorderState next = *this;
    applyChange(next.status, update.status);
    applyChange(next.recordedPath, update.recordedPath, update.clearRecordedPath);
    applyChange(next.duration, update.duration);
    applyChange(next.failure, update.failure);
    applyChange(next.uploadStatus, update.uploadStatus);
    applyChange(next.uploadProgress, update.uploadProgress);
    applyChange(next.uploadId, update.uploadId, update.clearUploadId);
    return next;
}

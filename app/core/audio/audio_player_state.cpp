#include "core/audio/audio_player_state.h"

AudioPlayerState AudioPlayerState::copyWith(const AudioPlayerStateUpdate& update) const {
    AudioPlayerState next = *this;
    if (update.clearActiveClipId) {
        next.activeClipId.reset();
    } else if (update.activeClipId) {
        next.activeClipId = update.activeClipId;
    }
    if (update.status) {
        next.status = *update.status;
    }
    if (update.position) {
        next.position = *update.position;
    }
    if (update.duration) {
        next.duration = *update.duration;
    }
    if (update.clearFailure) {
        next.failure.reset();
    } else if (update.failure) {
        next.failure = update.failure;
    }
    if (update.durationCache) {
        next.durationCache = *update.durationCache;
    }
    return next;
}

AudioClipView AudioPlayerState::viewFor(const QString& clipId) const {
    const bool same = activeClipId == clipId;
    AudioClipView view;
    view.isActive = same;
    view.isPlaying = same && status == AudioPlaybackStatus::playing;
    view.isLoading = same && status == AudioPlaybackStatus::loading;
    view.position = same ? position : std::chrono::milliseconds{0};
    if (same && duration > std::chrono::milliseconds{0}) {
        view.duration = duration;
    } else {
        view.duration = durationCache.value(clipId, std::chrono::milliseconds{0});
    }
    view.failure = same ? failure : std::nullopt;
    return view;
}

/*
 * Derives new player states from old ones and cuts the shared state down to what a single clip's
 * view needs.
 */
#include "core/audio/audio_player_state.h"

#include "utils/common/apply_change.h"

AudioPlayerState AudioPlayerState::copyWith(const AudioPlayerStateUpdate& update) const {
    AudioPlayerState next = *this;
    applyChange(next.activeClipId, update.activeClipId, update.clearActiveClipId);
    applyChange(next.status, update.status);
    applyChange(next.position, update.position);
    applyChange(next.duration, update.duration);
    applyChange(next.failure, update.failure, update.clearFailure);
    applyChange(next.durationCache, update.durationCache);
    return next;
}

// With clip A active at 12 s, A's view gets that position and any failure, while B's gets position
// zero and no failure. With no active clip, every view is inactive.
AudioClipView AudioPlayerState::viewFor(const QString& clipId) const {
    const bool same = activeClipId == clipId;
    AudioClipView view;
    view.isActive = same;
    view.isPlaying = same && status == AudioPlaybackStatus::playing;
    view.isLoading = same && status == AudioPlaybackStatus::loading;
    view.position = same ? position : std::chrono::milliseconds{0};
    // The active clip also falls back to the cache while its duration is zero; an inactive one
    // must, since duration belongs to another clip.
    if (same && duration > std::chrono::milliseconds{0}) {
        view.duration = duration;
    } else {
        view.duration = durationCache.value(clipId, std::chrono::milliseconds{0});
    }
    view.failure = same ? failure : std::nullopt;
    return view;
}

#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

enum class AudioPlaybackStatus { idle, loading, playing, paused };

// Why the active clip stopped.
enum class AudioPlaybackError {
    network,
    corrupted,
    unsupportedFormat,
    timedOut,
    notFound,
    unknown
};

// How one clip's view should look.
struct AudioClipView {
    std::chrono::milliseconds duration{0};
    std::optional<AudioPlaybackError> failure;
    bool isActive = false;
    bool isLoading = false;
    bool isPlaying = false;
    std::chrono::milliseconds position{0};

    bool operator==(const AudioClipView&) const = default;
};

struct AudioPlayerStateUpdate;

// The one shared player: which clip owns it and how far it got.
struct AudioPlayerState {
    std::optional<QString> activeClipId;
    AudioPlaybackStatus status = AudioPlaybackStatus::idle;
    std::chrono::milliseconds position{0};
    // Zero while unknown.
    std::chrono::milliseconds duration{0};
    std::optional<AudioPlaybackError> failure;
    // Lengths learned so far, kept across clips.
    QHash<QString, std::chrono::milliseconds> durationCache;

    bool operator==(const AudioPlayerState&) const = default;

    AudioPlayerState copyWith(const AudioPlayerStateUpdate& update) const;
    AudioClipView viewFor(const QString& clipId) const;
};

// The fields a copyWith replaces; the clear flags set theirs to nothing.
struct AudioPlayerStateUpdate {
    std::optional<QString> activeClipId;
    bool clearActiveClipId = false;
    std::optional<AudioPlaybackStatus> status;
    std::optional<std::chrono::milliseconds> position;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<AudioPlaybackError> failure;
    bool clearFailure = false;
    std::optional<QHash<QString, std::chrono::milliseconds>> durationCache;
};

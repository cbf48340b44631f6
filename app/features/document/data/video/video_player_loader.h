#pragma once

#include "features/document/data/video/video_player.h"

#include <QString>

#include <memory>

// The plug-in's entry: a new player, owned by the caller.
using VideoPlayerEntry = IVideoPlayer* (*)(const VideoPlayerConfig* config);
#define VELMORA_VIDEO_PLAYER_ENTRY "velmoraVideoPlayer"

struct VideoPlayerLoad {
    VideoPlayerEntry entry = nullptr;
    QString error;
};

// Loads velmora_video on the first call (from VELMORA_VIDEO_PLUGIN when set, else next to
// the App library); later calls return the same outcome. A failure is logged once.
const VideoPlayerLoad& loadVideoPlayer();

// A player from the plug-in; null when it is missing.
std::unique_ptr<IVideoPlayer> createVideoPlayer(const VideoPlayerConfig& config);

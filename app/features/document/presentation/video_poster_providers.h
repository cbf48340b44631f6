#pragma once

#include "framework/state/provider_family.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// A video's poster frame (encoded image bytes) and its length.
struct VideoPoster {
    QByteArray imageBytes;
    std::chrono::microseconds duration{0};

    bool operator==(const VideoPoster&) const = default;
};

// By the video's local path or address. No poster until posters are grabbed: the card
// shows its plain box.
extern const ProviderFamily<std::optional<VideoPoster>, QString> videoPosterProvider;

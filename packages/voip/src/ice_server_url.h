#pragma once

#include "call_media.h"

#include <optional>

// A STUN or TURN server in the form the WebRTC stack takes it: "stun://host:port", or
// "turn(s)://user:password@host:port?transport=…" with the credentials URL-encoded. None for
// other schemes or an empty host. The TURN form carries the password: never log it.
struct WebrtcIceUrl {
    bool turn = false;
    QString url;
};
std::optional<WebrtcIceUrl> webrtcIceUrl(const MediaIceServer& server);

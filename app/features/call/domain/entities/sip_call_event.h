#pragma once

#include "call_media.h"

#include <QString>

#include <optional>
#include <variant>

enum class SipRegistrationStatus { unregistered, registering, registered, failed };

struct SipIncomingCall {
    QString id;
    QString peerName;
    std::optional<QString> serverCallId;
    bool offersVideo = false;
};
struct SipOutgoingCall {
    QString id;
};
struct SipCallConnected {
    QString id;
};
struct SipCallStream {
    QString id;
    MediaStreamPtr stream;
    bool isLocal = false;
};
struct SipCallHoldChanged {
    QString id;
    bool held = false;
    // The peer refused the change or never answered it: `held` is the state the call is back in.
    bool refused = false;
};
struct SipCallMuteChanged {
    QString id;
    bool muted = false;
};
struct SipCallEnded {
    QString id;
    // The failure cause; none when the call simply ended.
    std::optional<QString> reason;
};

using SipCallEvent = std::variant<SipIncomingCall, SipOutgoingCall, SipCallConnected, SipCallStream,
                                  SipCallHoldChanged, SipCallMuteChanged, SipCallEnded>;

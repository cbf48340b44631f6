#pragma once

#include "features/call/domain/entities/call_permission_refusal.h"
#include "features/call/domain/entities/sip_call_event.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Where the one call stands: ringing here, dialled by this side, being answered, or up.
enum class SipCallStatus { incoming, calling, connecting, connected };

// The call in progress.
struct SipCallView {
    // The SIP call id; none while dialing before the SIP call exists.
    std::optional<QString> id;
    QString peerName;
    SipCallStatus status = SipCallStatus::calling;
    // Empty when unknown.
    QString peerUserId;
    bool isVideo = false;
    bool cameraOn = true;
    MediaStreamPtr localStream;
    MediaStreamPtr remoteStream;
    MediaStreamPtr screenStream;
    bool isOutgoing = false;
    // The PBX call id; recording and transfer need it.
    std::optional<QString> serverCallId;
    std::optional<QDateTime> connectedAt;
    bool isMuted = false;
    bool isHeld = false;
    bool isSpeakerOn = false;

    // Fields not given keep their value; `peerName` and `isOutgoing` never change.
    struct Changes {
        std::optional<bool> cameraOn;
        std::optional<QDateTime> connectedAt;
        std::optional<QString> id;
        std::optional<bool> isHeld;
        std::optional<bool> isMuted;
        std::optional<bool> isSpeakerOn;
        std::optional<bool> isVideo;
        std::optional<MediaStreamPtr> localStream;
        std::optional<QString> peerUserId;
        std::optional<MediaStreamPtr> remoteStream;
        std::optional<MediaStreamPtr> screenStream;
        std::optional<QString> serverCallId;
        std::optional<SipCallStatus> status;
        // Clears `screenStream`.
        bool stopSharing = false;
    };
    SipCallView copyWith(const Changes& changes) const;

    bool hasLocalVideo() const;
    bool hasRemoteVideo() const;
    bool isReadyToShareScreen() const {
        return status == SipCallStatus::connected && hasLocalVideo();
    }

    bool operator==(const SipCallView&) const = default;
};

// The line's registration and the one call, with what the screens must show once.
struct SipPhoneState {
    SipRegistrationStatus registration = SipRegistrationStatus::unregistered;
    std::optional<SipCallView> call;
    // An error key or server message.
    std::optional<QString> error;
    std::optional<CallPermissionRefusal> refusal;
    bool operator==(const SipPhoneState&) const = default;
};

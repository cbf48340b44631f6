#pragma once

#include <QByteArray>

#include <optional>

// Text work that makes descriptions pass between webrtcbin and other SIP/WebRTC stacks
// (softphones, PBX media servers, ICE-lite gateways). Output lines end in CRLF.
class SdpNormalizer {
public:
    // The Opus format the first audio section of a description uses.
    struct OpusFormat {
        int payload = -1;
        QByteArray fmtp; // the parameters after "a=fmtp:<pt> ", empty without a fmtp line
    };

    // A peer's offer or answer as webrtcbin takes it: every media section gets an "a=mid"
    // (the one `local` has at the same index, else the index), and ICE and DTLS attributes
    // given at session level are copied into each media section lacking them. Opus fmtp loses
    // "stereo" and "sprop-stereo", which would keep webrtcbin from matching our sender.
    static QByteArray remote(const QByteArray& sdp, const QByteArray& local = {});

    // One of webrtcbin's descriptions as it goes out: Opus says its two channels, and each
    // media section's "m=", "c=" and "a=rtcp" carry its default (host) candidate instead of
    // the placeholder "9 IN IP4 0.0.0.0"; an offer also names an RTCP component on the RTP
    // address, for peers that answer without multiplexing. Given the peer's offer, the answer also
    // keeps to what it offered: no BUNDLE group or mids it did not use, its transport profile, and
    // an RTCP component (on the RTP address) where it did not offer to multiplex RTCP.
    static QByteArray local(const QByteArray& sdp, const QByteArray& remoteOffer = {});

    // The offer without its sections of type `media` whose mid `current` (the description in
    // force) does not have, and without their mids in its groups.
    static QByteArray withoutNewMedia(const QByteArray& offer, const QByteArray& current,
                                      const QByteArray& media);

    // The first payload type (in the m-line's order) of the first `media` section whose rtpmap
    // names `encoding` (any case); none without one.
    static std::optional<int> payloadType(const QByteArray& sdp, const QByteArray& media,
                                          const QByteArray& encoding);

    // The Opus format of the first audio section; none without audio or Opus.
    static std::optional<OpusFormat> opusFormat(const QByteArray& sdp);
};

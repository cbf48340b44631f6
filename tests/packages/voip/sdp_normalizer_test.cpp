/*
 * Feeds SDP texts to SdpNormalizer and checks the lines that come back. Small helpers cut a
 * description into its session part and its media sections, so that an expectation can say where a
 * line has to stand and not just that it occurs. Descriptions from a peer go through remote(), our
 * own through local(), and both can take a second description to be matched against. The last
 * tests cover dropping new media from an offer and looking up payload types and the Opus format.
 */
#include "sdp_normalizer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Splits at LF and drops one trailing CR, so CRLF and bare LF input give the same lines. Empty
// lines are left out, among them the empty piece that split() yields after the final line break.
QList<QByteArray> linesOf(const QByteArray& sdp) {
    QList<QByteArray> out;
    // Taken by value because chop() changes the line.
    for (QByteArray line : sdp.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            out.append(line);
    }
    return out;
}

// The lines of media section `index` (0-based), "m=" line first.
QList<QByteArray> section(const QByteArray& sdp, int index) {
    QList<QByteArray> out;
    // Starting at -1 keeps the session lines before the first "m=" out of section 0. An index
    // beyond the last section gives an empty list, on which value(0) returns an empty array, so a
    // comparison fails instead of reading out of bounds.
    int current = -1;
    for (const QByteArray& line : linesOf(sdp)) {
        if (line.startsWith("m="))
            ++current;
        if (current == index)
            out.append(line);
    }
    return out;
}

// Used where contains() is too weak: it shows a duplicate line, or a remainder whose exact text is
// not known. The prefix decides what counts, so "a=rtcp:" with its colon does not match
// "a=rtcp-mux".
qsizetype countStarting(const QList<QByteArray>& lines, const QByteArray& prefix) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const QByteArray& line) { return line.startsWith(prefix); });
}

// Stops at the first "m=", so a line found here stands at session level; without any media the
// result is the whole description.
QList<QByteArray> sessionOf(const QByteArray& sdp) {
    QList<QByteArray> out;
    for (const QByteArray& line : linesOf(sdp)) {
        if (line.startsWith("m="))
            break;
        out.append(line);
    }
    return out;
}

// baresip 1.0 with ice and dtls_srtp: transport given once for the session, no mids.
const QByteArray kBaresip =
    "v=0\r\no=- 1 2 IN IP4 192.0.2.2\r\ns=-\r\nc=IN IP4 192.0.2.2\r\nt=0 0\r\n"
    "a=ice-ufrag:2J8fFhW\r\na=ice-pwd:AqczYwFguQQtjY97CbJ95ZpzzvTuSRE\r\n"
    "a=setup:actpass\r\na=fingerprint:SHA-256 A6:B7:F2\r\n"
    "m=audio 6692 UDP/TLS/RTP/SAVPF 96 101\r\nc=IN IP4 192.0.2.2\r\n"
    "a=rtpmap:96 opus/48000/2\r\na=fmtp:96 stereo=1;sprop-stereo=1\r\n"
    "a=rtpmap:101 telephone-event/8000\r\na=fmtp:101 0-15\r\na=sendrecv\r\n"
    "a=candidate:c0000202 1 UDP 2113929471 192.0.2.2 6692 typ host\r\n"
    "m=video 6694 UDP/TLS/RTP/SAVPF 100\r\nc=IN IP4 192.0.2.2\r\n"
    "a=rtpmap:100 VP8/90000\r\na=setup:active\r\na=sendrecv\r\n";

TEST(SdpNormalizerTest, RemoteDescriptionsGetMidsAndPerSectionTransport) {
    // local is our own description, from which an answer takes its mids; where it is empty, mids
    // are expected by section index. The lists hold whole lines that the audio and video sections
    // must or must not contain.
    struct Case {
        const char* name;
        QByteArray sdp;
        QByteArray local;
        QList<QByteArray> audioHas;
        QList<QByteArray> videoHas;
        QList<QByteArray> audioLacks;
    };
    // In the last case the video section at index 1 would be named "1", but the audio section
    // carries that name already, so "1x" is expected. In the first case the fmtp line with the
    // stereo hints must be gone, since nothing else stands in it.
    const QList<Case> cases = {
        {"mids by index, session transport copied into each section",
         kBaresip,
         {},
         {"a=mid:0", "a=ice-ufrag:2J8fFhW", "a=ice-pwd:AqczYwFguQQtjY97CbJ95ZpzzvTuSRE",
          "a=setup:actpass", "a=fingerprint:SHA-256 A6:B7:F2"},
         {"a=mid:1", "a=setup:active", "a=ice-ufrag:2J8fFhW"},
         {"a=fmtp:96 stereo=1;sprop-stereo=1"}},
        {"an answer takes the mids of our offer at the same index",
         kBaresip,
         "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:audio0\r\n"
         "m=video 9 UDP/TLS/RTP/SAVPF 96\r\na=mid:video1\r\n",
         {"a=mid:audio0"},
         {"a=mid:video1"},
         {"a=mid:0"}},
        {"mids already there stay, a missing one does not take a used name",
         "v=0\r\nt=0 0\r\nm=audio 1 RTP/SAVPF 0\r\na=mid:1\r\nm=video 2 RTP/SAVPF 96\r\n",
         {},
         {"a=mid:1"},
         {"a=mid:1x"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray out = SdpNormalizer::remote(c.sdp, c.local);
        const QList<QByteArray> audio = section(out, 0);
        const QList<QByteArray> video = section(out, 1);
        // contains() compares whole lines here, so "a=mid:1x" would not pass for "a=mid:1".
        for (const QByteArray& line : c.audioHas)
            EXPECT_TRUE(audio.contains(line)) << line.toStdString() << "\n" << out.toStdString();
        for (const QByteArray& line : c.videoHas)
            EXPECT_TRUE(video.contains(line)) << line.toStdString() << "\n" << out.toStdString();
        for (const QByteArray& line : c.audioLacks)
            EXPECT_FALSE(audio.contains(line)) << line.toStdString() << "\n" << out.toStdString();
        // The first two cases share this input. Its video section says active while the session
        // says actpass, and the lookups above would still pass if both lines stood in the section.
        if (c.sdp == kBaresip) {
            // The section's own setup is not joined by the session's.
            EXPECT_EQ(countStarting(video, "a=setup:"), 1) << out.toStdString();
        }
        // Holds both for a mid that was added and for one that was there before: a second one
        // would make the section's name ambiguous.
        EXPECT_EQ(countStarting(audio, "a=mid:"), 1) << out.toStdString();
    }
}

// Follows two kinds of line through remote(): Opus fmtp parameters about stereo, which are taken
// out, and an "a=ice-lite" written inside a media section, which must be found at session level
// afterwards.
TEST(SdpNormalizerTest, RemoteOpusLosesChannelHintsAndIceLiteStaysForTheSession) {
    const QByteArray offer =
        "v=0\r\nt=0 0\r\nm=audio 40000 UDP/TLS/RTP/SAVPF 109 0\r\na=ice-lite\r\na=mid:a0\r\n"
        "a=rtpmap:109 OPUS/48000/2\r\na=fmtp:109 minptime=10; stereo=1;sprop-stereo=1\r\n"
        "a=rtpmap:0 PCMU/8000\r\na=fmtp:0 stereo=1\r\n"
        "m=audio 40002 UDP/TLS/RTP/SAVPF 96\r\na=rtpmap:96 opus/48000/2\r\n"
        "a=fmtp:96 sprop-stereo=1\r\n";
    const QByteArray out = SdpNormalizer::remote(offer);
    EXPECT_TRUE(sessionOf(out).contains("a=ice-lite")) << out.toStdString();
    const QList<QByteArray> first = section(out, 0);
    // Of "minptime=10; stereo=1;sprop-stereo=1" only the first parameter is left, without the
    // separator that followed it.
    EXPECT_TRUE(first.contains("a=fmtp:109 minptime=10")) << out.toStdString();
    EXPECT_TRUE(first.contains("a=fmtp:0 stereo=1")) << "not Opus: left alone";
    // Both sections are Opus, but this one had sprop-stereo as its only parameter, so the whole
    // fmtp line goes. Counting by prefix also catches a line left with an empty parameter list.
    EXPECT_EQ(countStarting(section(out, 1), "a=fmtp:96"), 0) << "nothing left of it";
    EXPECT_TRUE(out.endsWith("\r\n"));
}

TEST(SdpNormalizerTest, LocalDescriptionsNameOpusInStereoAndTheirDefaultCandidate) {
    const QByteArray made =
        "v=0\r\no=- 1 0 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\na=group:BUNDLE audio0 video1\r\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\nc=IN IP4 0.0.0.0\r\na=rtcp:9 IN IP4 0.0.0.0\r\n"
        "a=rtcp-mux\r\na=rtcp-mux-only\r\na=mid:audio0\r\na=rtpmap:111 OPUS/48000\r\n"
        "a=candidate:3 1 UDP 1677721855 203.0.113.7 61000 typ srflx raddr 10.0.0.2 rport 50000\r\n"
        "a=candidate:2 1 TCP 1015023103 10.0.0.2 9 typ host tcptype active\r\n"
        "a=candidate:4 1 UDP 2015364607 abc.local 50002 typ host\r\n"
        "a=candidate:1 1 UDP 2015364607 10.0.0.2 50000 typ host\r\n"
        "a=candidate:5 1 UDP 2015364000 10.0.0.3 50004 typ host\r\n"
        "m=video 0 UDP/TLS/RTP/SAVPF 96\r\nc=IN IP4 0.0.0.0\r\na=bundle-only\r\na=mid:video1\r\n"
        "a=candidate:1 1 UDP 2015364607 10.0.0.2 50000 typ host\r\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 8\r\na=mid:audio2\r\n"
        "a=candidate:1 1 UDP 2015364607 2001:db8::5 50008 typ host\r\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 0\r\nc=IN IP4 0.0.0.0\r\na=mid:audio3\r\n";
    // No offer is passed, so nothing is cut back to what a peer supports; the group line and the
    // mids are expected to stay.
    const QByteArray out = SdpNormalizer::local(made);
    const QList<QByteArray> audio = section(out, 0);
    // The placeholder port 9 gives way to the default candidate's port, and the "c=" and "a=rtcp:"
    // lines must name the same address, or a peer that reads only these would send elsewhere.
    EXPECT_EQ(audio.value(0), "m=audio 50000 UDP/TLS/RTP/SAVPF 111");
    EXPECT_TRUE(audio.contains("c=IN IP4 10.0.0.2")) << out.toStdString();
    EXPECT_TRUE(audio.contains("a=rtcp:50000 IN IP4 10.0.0.2")) << out.toStdString();
    // Both the spelling and the missing channel count are put right: "OPUS/48000" becomes
    // "opus/48000/2".
    EXPECT_TRUE(audio.contains("a=rtpmap:111 opus/48000/2")) << out.toStdString();
    // For a peer that answers without multiplexing: RTCP on the RTP address.
    EXPECT_TRUE(audio.contains("a=candidate:1 2 UDP 2015364606 10.0.0.2 50000 typ host"))
        << out.toStdString();
    // The existing line is rewritten in place; a new one beside it would leave two RTCP addresses.
    EXPECT_EQ(countStarting(audio, "a=rtcp:"), 1) << out.toStdString();
    // This section lists the same candidate 1 as the audio section, so only its bundle-only line
    // explains why no second component is added.
    EXPECT_EQ(countStarting(section(out, 1), "a=candidate:1 2"), 0) << "bundle-only";
    // Only the "-only" line goes. Since whole lines are compared, the next check cannot be met by
    // the longer one.
    EXPECT_FALSE(audio.contains("a=rtcp-mux-only")) << out.toStdString();
    EXPECT_TRUE(audio.contains("a=rtcp-mux")) << out.toStdString();
    // Riding on the bundle's transport: stays as webrtcbin wrote it.
    EXPECT_EQ(section(out, 1).value(0), "m=video 0 UDP/TLS/RTP/SAVPF 96");
    EXPECT_TRUE(section(out, 1).contains("c=IN IP4 0.0.0.0"));
    // A section without "c=" gets one right after "m=".
    EXPECT_EQ(section(out, 2).value(0), "m=audio 50008 UDP/TLS/RTP/SAVPF 8");
    // The address type follows the candidate: an IPv6 address gives IP6.
    EXPECT_EQ(section(out, 2).value(1), "c=IN IP6 2001:db8::5");
    // Without candidates there is nothing better to say.
    EXPECT_EQ(section(out, 3).value(0), "m=audio 9 UDP/TLS/RTP/SAVPF 0");
    EXPECT_TRUE(sessionOf(out).contains("a=group:BUNDLE audio0 video1"));
}

TEST(SdpNormalizerTest, AnswersKeepToWhatTheOfferUsed) {
    // One answer with a group, a mid and a feedback profile serves all cases; only the offer
    // passed beside it changes, so each difference in the output comes from the offer.
    const QByteArray answer = "v=0\r\ns=-\r\nt=0 0\r\na=group:BUNDLE 0\r\n"
                              "m=audio 9 UDP/TLS/RTP/SAVPF 96\r\nc=IN IP4 0.0.0.0\r\na=mid:0\r\n"
                              "a=rtpmap:96 OPUS/48000/2\r\n";
    // group and mid tell whether those lines may still be in the answer, mline is the exact media
    // line expected.
    struct Case {
        const char* name;
        QByteArray offer;
        bool group;
        bool mid;
        QByteArray mline;
    };
    // The profile is taken over only between the DTLS-SRTP variants: an offer of UDP/TLS/RTP/SAVP
    // turns the answer's SAVPF into SAVP, while RTP/AVP leaves it as it was.
    const QList<Case> cases = {
        {"no mids, no BUNDLE, DTLS-SRTP without feedback",
         "v=0\r\nm=audio 6692 UDP/TLS/RTP/SAVP 96\r\n", false, false,
         "m=audio 9 UDP/TLS/RTP/SAVP 96"},
        {"mids without BUNDLE", "v=0\r\nm=audio 6692 UDP/TLS/RTP/SAVPF 96\r\na=mid:0\r\n", false,
         true, "m=audio 9 UDP/TLS/RTP/SAVPF 96"},
        {"BUNDLE and mids",
         "v=0\r\na=group:BUNDLE 0\r\nm=audio 1 UDP/TLS/RTP/SAVPF 96\r\na=mid:0\r\n", true, true,
         "m=audio 9 UDP/TLS/RTP/SAVPF 96"},
        {"plain RTP is no profile of ours to take", "v=0\r\nm=audio 1 RTP/AVP 96\r\na=mid:0\r\n",
         false, true, "m=audio 9 UDP/TLS/RTP/SAVPF 96"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each offer ends inside its media section, so the appended line belongs to that section
        // and RTCP counts as multiplexed in every case.
        const QByteArray out = SdpNormalizer::local(answer, c.offer + "a=rtcp-mux\r\n");
        EXPECT_EQ(out.contains("a=group:BUNDLE"), c.group) << out.toStdString();
        EXPECT_EQ(out.contains("a=mid:"), c.mid) << out.toStdString();
        // The port is still 9 in each case because the answer has no candidates to take one from.
        EXPECT_EQ(section(out, 0).value(0), c.mline);
        EXPECT_TRUE(out.contains("a=rtpmap:96 opus/48000/2\r\n"));
    }
}

// webrtcbin multiplexes RTCP always; a peer that did not offer it finds its RTCP component
// on the RTP address.
TEST(SdpNormalizerTest, AnswersWithoutMultiplexedRtcpGiveAnRtcpComponent) {
    // Holds two UDP candidates and a TCP one. Each UDP candidate should get a twin for component 2
    // with a priority one lower, 2015364095 to 2015364094, because ICE computes the last part of a
    // priority as 256 minus the component id.
    const QByteArray answer =
        "v=0\r\nt=0 0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 96\r\nc=IN IP4 0.0.0.0\r\n"
        "a=rtcp:9 IN IP4 0.0.0.0\r\n"
        "a=candidate:1 1 UDP 2015364095 10.0.0.2 50000 typ host\r\n"
        "a=candidate:2 1 TCP 1015022591 10.0.0.2 9 typ host tcptype active\r\n"
        "a=candidate:3 1 UDP 1677721855 203.0.113.7 61000 typ srflx raddr 10.0.0.2 rport 50000\r\n";
    // No "a=rtcp-mux" here: that absence is what asks for the RTCP component.
    const QByteArray separate = "v=0\r\nm=audio 6692 UDP/TLS/RTP/SAVPF 96\r\n";
    const QList<QByteArray> out = section(SdpNormalizer::local(answer, separate), 0);
    EXPECT_TRUE(out.contains("a=candidate:1 2 UDP 2015364094 10.0.0.2 50000 typ host"));
    EXPECT_TRUE(out.contains(
        "a=candidate:3 2 UDP 1677721854 203.0.113.7 61000 typ srflx raddr 10.0.0.2 rport 50000"));
    EXPECT_EQ(countStarting(out, "a=candidate:2 2"), 0) << "TCP has no RTCP component";
    EXPECT_EQ(countStarting(out, "a=rtcp:"), 1);
    EXPECT_TRUE(out.contains("a=rtcp:50000 IN IP4 10.0.0.2"));

    // The same offer plus the one line, so the missing twin below can only be due to it.
    const QByteArray muxed = separate + "a=rtcp-mux\r\n";
    const QList<QByteArray> plain = section(SdpNormalizer::local(answer, muxed), 0);
    EXPECT_EQ(countStarting(plain, "a=candidate:1 2"), 0);
}

// current is the description in force. A section of the named kind is dropped from the offer only
// if current has no such section yet.
TEST(SdpNormalizerTest, NewMediaOfAKindLeaveAnOffer) {
    const QByteArray current = "v=0\r\nm=audio 1 UDP/TLS/RTP/SAVPF 111\r\na=mid:audio0\r\n";
    const QByteArray offer = "v=0\r\nt=0 0\r\na=group:BUNDLE audio0 video1\r\n"
                             "m=audio 1 UDP/TLS/RTP/SAVPF 111\r\na=mid:audio0\r\n"
                             "m=video 0 UDP/TLS/RTP/SAVPF 96\r\na=mid:video1\r\na=recvonly\r\n";
    const QByteArray out = SdpNormalizer::withoutNewMedia(offer, current, "video");
    EXPECT_FALSE(out.contains("m=video")) << out.toStdString();
    // The whole line is compared, so video1 must have left the group too; otherwise the group
    // would name a mid that has no section.
    EXPECT_TRUE(sessionOf(out).contains("a=group:BUNDLE audio0")) << out.toStdString();
    // Negotiated already: it stays.
    const QByteArray negotiated = current + "m=video 1 UDP/TLS/RTP/SAVPF 96\r\na=mid:video1\r\n";
    // Compared as whole texts: with nothing to remove, the offer comes back byte for byte.
    EXPECT_EQ(SdpNormalizer::withoutNewMedia(offer, negotiated, "video"), offer);
    // Audio is in current already, and the new video section is not touched because another kind
    // was asked for.
    EXPECT_EQ(SdpNormalizer::withoutNewMedia(offer, current, "audio"), offer);
}

TEST(SdpNormalizerTest, PayloadTypeOfAnEncoding) {
    // The m-line lists 97 100 98 while the rtpmap of 98 is written first. VP8 fits both 98 and
    // 100, and 100 is expected, so the m-line's order decides. Names match in any case.
    const QByteArray sdp = "v=0\r\nm=audio 1 RTP/AVP 96\r\na=rtpmap:96 opus/48000/2\r\n"
                           "m=video 2 RTP/AVP 97 100 98\r\na=rtpmap:98 vp8/90000\r\n"
                           "a=rtpmap:97 H264/90000\r\na=rtpmap:100 VP8/90000\r\n";
    EXPECT_EQ(SdpNormalizer::payloadType(sdp, "video", "VP8"), 100);
    EXPECT_EQ(SdpNormalizer::payloadType(sdp, "video", "H264"), 97);
    // VP8 occurs only in the video section, and the search keeps to the kind it was given.
    EXPECT_EQ(SdpNormalizer::payloadType(sdp, "audio", "VP8"), std::nullopt);
    EXPECT_EQ(SdpNormalizer::payloadType(sdp, "audio", "OPUS"), 96);
}

TEST(SdpNormalizerTest, OpusFormatOfTheFirstAudioSection) {
    struct Case {
        const char* name;
        QByteArray sdp;
        // -1 stands for no Opus found.
        int payload;
        QByteArray fmtp;
    };
    // In the second case 109 precedes 111 in the m-line though its rtpmap comes later. It has no
    // fmtp line, so the format is empty and must not borrow the one of 111. In the last case Opus
    // stands under video and does not count.
    const QList<Case> cases = {
        {"baresip", kBaresip, 96, "stereo=1;sprop-stereo=1"},
        {"first Opus in the m-line's order, not the file's",
         "v=0\r\nm=video 1 RTP/AVP 96\r\na=rtpmap:96 VP8/90000\r\n"
         "m=audio 1 RTP/AVP 0 109 111\r\na=rtpmap:111 opus/48000/2\r\na=rtpmap:109 OPUS/48000/2\r\n"
         "a=fmtp:111 useinbandfec=1\r\n",
         109, ""},
        {"no Opus", "v=0\r\nm=audio 1 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\n", -1, ""},
        {"no audio", "v=0\r\nm=video 1 RTP/AVP 111\r\na=rtpmap:111 opus/48000/2\r\n", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto format = SdpNormalizer::opusFormat(c.sdp);
        EXPECT_EQ(format ? format->payload : -1, c.payload);
        // An empty optional must not be dereferenced, so the parameters are compared only when a
        // format was found.
        if (format)
            EXPECT_EQ(format->fmtp, c.fmtp);
    }
}

} // namespace

/*
 * Checks the one-line texts that describe an SDP for a reader: its candidates, its streams with
 * their directions and its video codecs, and also the test for offered video. Each function is a
 * pure mapping from input to text here, so the tests are tables of SDP and expected string. Inputs
 * mix CRLF and bare LF, and both must be read.
 */
#include "sdp_summary.h"

#include <gtest/gtest.h>

namespace {

TEST(SdpSummaryTest, CandidateSummary) {
    struct Case {
        const char* name;
        QString sdp;
        QString expected;
    };
    // In the first case the component 2 line on port 40001 is left out. In the second the
    // candidate ends before its "typ", so it does not count and the text is built from the "c="
    // and "m=audio" lines instead.
    const QList<Case> cases = {
        {"component-1 candidates only",
         "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n"
         "a=candidate:1 1 UDP 2015363327 127.0.0.1 40000 typ host\r\n"
         "a=candidate:1 2 UDP 2015363326 127.0.0.1 40001 typ host\r\n"
         "a=candidate:2 1 UDP 1015363327 203.0.113.5 50000 typ srflx raddr 127.0.0.1 rport 1\r\n",
         "127.0.0.1:40000 typ host, 203.0.113.5:50000 typ srflx"},
        {"short candidate lines are skipped, then the fallback",
         "c=IN IP4 192.0.2.1\nm=audio 4000 RTP/AVP 0\na=candidate:1 1 UDP 1 192.0.2.1 4000\n",
         "192.0.2.1:4000 (no ICE candidates)"},
        {"fallback takes the first connection and the first audio line",
         "c=IN IP4 192.0.2.9\nm=video 6000 RTP/AVP 96\nm=audio 5000 RTP/AVP 0\n"
         "c=IN IP4 198.51.100.1\nm=audio 7000 RTP/AVP 0\n",
         "192.0.2.9:5000 (no ICE candidates)"},
        {"audio line too short for a port", "c=IN IP4 192.0.2.1\nm=audio 4000\n",
         "192.0.2.1 (no ICE candidates)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sdpCandidateSummary(c.sdp), c.expected) << c.name;
}

TEST(SdpSummaryTest, StreamSummary) {
    struct Case {
        const char* name;
        QString sdp;
        QString expected;
    };
    // A direction line changes the latest stream, so the "a=sendonly" before the first "m=" has
    // none to change, and of recvonly and inactive the later one wins. Port 0 outranks any
    // direction that follows it.
    const QList<Case> cases = {
        {"no media", "v=0\r\ns=-\r\n", "none"},
        {"default direction", "m=audio 9 RTP/AVP 0\r\n", "audio:sendrecv"},
        {"direction lines replace the last entry",
         "a=sendonly\nm=audio 9 RTP/AVP 0\na=sendonly\nm=video 9 RTP/AVP 96\na=recvonly\n"
         "a=inactive\n",
         "audio:sendonly, video:inactive"},
        {"a refused stream stays off",
         "m=audio 9 RTP/AVP 0\r\nm=video 0 RTP/AVP 96\r\na=sendrecv\r\n",
         "audio:sendrecv, video:off"},
        {"port 0 on a short line is not off", "m=video 0\n", "video:sendrecv"},
        {"unknown attributes leave the direction", "m=audio 9 RTP/AVP 0\na=rtcp-mux\na=mid:0\n",
         "audio:sendrecv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sdpStreamSummary(c.sdp), c.expected) << c.name;
}

TEST(SdpSummaryTest, StreamSummaryOfParsedMedia) {
    EXPECT_EQ(sdpStreamSummary(QList<SdpMediaDescription>{}), QStringLiteral("none"));
    // The overload for parsed media must follow the same rules: port 0 gives off despite recvonly,
    // and a missing direction reads as sendrecv.
    const QList<SdpMediaDescription> media = {
        {QStringLiteral("audio"), 9, QStringLiteral("sendonly")},
        {QStringLiteral("video"), 0, QStringLiteral("recvonly")},
        {QStringLiteral("video"), 9, std::nullopt},
    };
    EXPECT_EQ(sdpStreamSummary(media), QStringLiteral("audio:sendonly, video:off, video:sendrecv"));
}

TEST(SdpSummaryTest, CodecSummaryAndVideoOffer) {
    struct Case {
        const char* name;
        QString sdp;
        QString codecs;
    };
    // Codecs appear in upper case and once each: 96 and 98 are both VP8, so three names come from
    // four payload types.
    const QList<Case> cases = {
        {"audio only", "m=audio 9 RTP/AVP 111\na=rtpmap:111 opus/48000/2\n", "none"},
        {"distinct in order, any case",
         "m=video 9 RTP/AVP 96 97 98 99\r\na=rtpmap:96 vp8/90000\r\na=rtpmap:97 H264/90000\r\n"
         "a=rtpmap:98 VP8/90000\r\na=rtpmap:99 av1/90000\r\n",
         "VP8, H264, AV1"},
        {"names must be followed by a rate",
         "m=video 9 RTP/AVP 96\na=rtpmap:96 VP80/90000\na=rtpmap:x VP9/90000\n a=rtpmap:1 VP9/1\n",
         "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdpCodecSummary(c.sdp), c.codecs) << c.name;
    }
    // These use the table above by position, so its first entry must stay without video and its
    // second with it.
    EXPECT_FALSE(sdpOffersVideo(cases.at(0).sdp));
    EXPECT_TRUE(sdpOffersVideo(cases.at(1).sdp));
    // The media name has to match as a whole, not as a prefix.
    EXPECT_FALSE(sdpOffersVideo(QStringLiteral("m=videox 9\n")));
    EXPECT_FALSE(sdpOffersVideo(QString()));
}

} // namespace

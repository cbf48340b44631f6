#include "call_media.h"
#include "ice_server_url.h"
#include "sdp_direction.h"
#include "video_frame_sink.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

const QByteArray kTwoSections = "v=0\r\n"
                                "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\n"
                                "a=mid:audio0\r\n"
                                "a=sendrecv\r\n"
                                "m=video 9 UDP/TLS/RTP/SAVPF 96\r\n"
                                "a=mid:video1\r\n"
                                "a=recvonly\r\n"
                                "m=application 0 UDP/DTLS/SCTP webrtc-datachannel\r\n";

} // namespace

TEST(SdpDirectionTest, DirectionsAreReadAndRewrittenPerSection) {
    EXPECT_EQ(sdpDirections(kTwoSections), QList<QByteArray>({"sendrecv", "recvonly", ""}));
    // No attribute means sendrecv; only the first attribute of a section counts.
    EXPECT_EQ(sdpDirections("m=audio 1 RTP/AVP 0\nm=video 2 RTP/AVP 96\na=inactive\na=sendonly\n"),
              QList<QByteArray>({"sendrecv", "inactive"}));
    // Port 0 with "a=bundle-only" rides on the bundle; port 0 alone is rejected.
    const QByteArray bundled = "m=audio 9 UDP/TLS/RTP/SAVPF 111\na=sendrecv\n"
                               "m=video 0 UDP/TLS/RTP/SAVPF 96\na=bundle-only\na=sendrecv\n"
                               "m=video 0 UDP/TLS/RTP/SAVPF 96\na=sendrecv\n";
    EXPECT_EQ(sdpDirections(bundled), QList<QByteArray>({"sendrecv", "sendrecv", ""}));
    EXPECT_EQ(sdpDirections(sdpWithDirections(
                  bundled, [](int, const QByteArray& d) { return sdpHeldDirection(d); })),
              QList<QByteArray>({"sendonly", "sendonly", ""}));

    const QByteArray held = sdpWithDirections(
        kTwoSections, [](int, const QByteArray& d) { return sdpHeldDirection(d); });
    EXPECT_EQ(sdpDirections(held), QList<QByteArray>({"sendonly", "inactive", ""}));
    EXPECT_TRUE(held.contains("a=sendonly\r\nm=video")) << held.toStdString();
    EXPECT_EQ(held.count("\r\n"), kTwoSections.count("\r\n")) << "line endings and count kept";
    EXPECT_EQ(held.size(), kTwoSections.size());

    // A section without the attribute gets one, before the next section.
    const QByteArray added = sdpWithDirections(
        "v=0\nm=audio 1 RTP/AVP 0\nm=video 2 RTP/AVP 96\n",
        [](int i, const QByteArray&) { return QByteArray(i == 0 ? "sendonly" : "inactive"); });
    EXPECT_EQ(added, "v=0\nm=audio 1 RTP/AVP 0\na=sendonly\nm=video 2 RTP/AVP 96\na=inactive\n");
}

TEST(SdpDirectionTest, AnswersHoldAndMeetingOfDirections) {
    struct Case {
        QByteArray a;
        QByteArray b;
        QByteArray reverseOfA;
        QByteArray meet;
        QByteArray heldA;
    };
    const QList<Case> cases = {
        {"sendrecv", "sendrecv", "sendrecv", "sendrecv", "sendonly"},
        {"sendonly", "sendrecv", "recvonly", "sendonly", "sendonly"},
        {"recvonly", "sendonly", "sendonly", "inactive", "inactive"},
        {"inactive", "sendrecv", "inactive", "inactive", "inactive"},
        {"sendrecv", "recvonly", "sendrecv", "recvonly", "sendonly"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdpReverseDirection(c.a), c.reverseOfA) << c.a.constData();
        EXPECT_EQ(sdpDirectionMeet(c.a, c.b), c.meet) << c.a.constData() << " " << c.b.constData();
        EXPECT_EQ(sdpDirectionMeet(c.b, c.a), c.meet);
        EXPECT_EQ(sdpHeldDirection(c.a), c.heldA) << c.a.constData();
    }
}

TEST(WebrtcIceUrlTest, ServersTakeTheStacksFormWithCredentialsOnlyInTurn) {
    struct Case {
        MediaIceServer server;
        std::optional<bool> turn; // none: not usable
        QString url;
    };
    const QList<Case> cases = {
        {{"stun:stun.example.org:3478", {}, {}}, false, "stun://stun.example.org:3478"},
        {{"stun:stun.example.org", QStringLiteral("u"), QStringLiteral("p")},
         false,
         "stun://stun.example.org"},
        {{"turn:turn.example.org:3478?transport=udp", QStringLiteral("al ice"),
          QStringLiteral("p@ss:w/rd")},
         true,
         "turn://al%20ice:p%40ss%3Aw%2Frd@turn.example.org:3478?transport=udp"},
        {{"TURNS:turn.example.org:443?transport=tcp", QStringLiteral("u"), QStringLiteral("p")},
         true,
         "turns://u:p@turn.example.org:443?transport=tcp"},
        // Credentials written into the address are never passed on.
        {{"turn:evil:pw@turn.example.org:3478", QStringLiteral("u"), QStringLiteral("p")},
         true,
         "turn://u:p@turn.example.org:3478"},
        {{"turn:turn.example.org:3478", {}, {}}, true, "turn://turn.example.org:3478"},
        {{"https://example.org", {}, {}}, std::nullopt, {}},
        {{"stun:", {}, {}}, std::nullopt, {}},
        {{"stun::3478", {}, {}}, std::nullopt, {}},
        {{"stun:host name:1", {}, {}}, std::nullopt, {}},
        {{"", {}, {}}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const auto url = webrtcIceUrl(c.server);
        ASSERT_EQ(url.has_value(), c.turn.has_value()) << c.server.url.toStdString();
        if (!url)
            continue;
        EXPECT_EQ(url->turn, *c.turn) << c.server.url.toStdString();
        EXPECT_EQ(url->url, c.url) << c.server.url.toStdString();
    }
}

// Frames put faster than the UI takes them: only the newest is shown, nothing queues.
TEST(VideoFrameSinkTest, OnlyTheNewestPendingFrameReachesTheUiThread) {
    VideoFrameSink sink;
    QSignalSpy changed(&sink, &VideoFrameSink::frameChanged);
    std::thread producer([mailbox = sink.mailbox()] {
        for (int i = 1; i <= 50; ++i) {
            VideoFrame frame;
            frame.size = QSize(i, 1);
            frame.stride = 4 * i;
            frame.pixels = QByteArray(4 * i, char(i));
            mailbox->put(std::move(frame));
        }
    });
    producer.join();
    ASSERT_TRUE(changed.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(sink.frameCount(), 1u);
    EXPECT_EQ(sink.size(), QSize(50, 1));
    EXPECT_EQ(sink.frame().pixels, QByteArray(200, char(50)));

    // The next frame is posted again once the last one was taken.
    VideoFrame next;
    next.size = QSize(2, 2);
    next.rotation = 90;
    sink.mailbox()->put(next);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.frameCount() == 2; }, 5000));
    EXPECT_EQ(sink.rotation(), 90);
}

// Frames for a sink that is gone, or not there yet, go nowhere; a late sink gets the waiting one.
TEST(VideoFrameSinkTest, FramesBeforeOrAfterTheSinkAreSafe) {
    auto mailbox = std::make_shared<VideoFrameMailbox>();
    VideoFrame early;
    early.size = QSize(3, 3);
    mailbox->put(early);
    {
        auto sink = std::make_unique<VideoFrameSink>(mailbox);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sink->frameCount() == 1; }, 5000));
        EXPECT_EQ(sink->size(), QSize(3, 3));
        VideoFrame pending;
        pending.size = QSize(4, 4);
        mailbox->put(pending); // posted, then the sink goes first
    }
    VideoFrame late;
    late.size = QSize(5, 5);
    mailbox->put(late);
    // The call posted to the deleted sink is dropped with it.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    VideoFrameSink again(mailbox);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.frameCount() == 1; }, 5000));
    EXPECT_EQ(again.size(), QSize(5, 5)) << "the newest waiting frame goes to the next sink";
}

TEST(MediaTrackTest, EnabledAndStopReachTheEngineOnceEach) {
    MediaTrack track{QStringLiteral("video"), QStringLiteral("camera")};
    QStringList seen;
    track.changed = [&](MediaTrack& t) {
        seen.append(QStringLiteral("%1/%2").arg(t.enabled).arg(t.stopped));
    };
    track.setEnabled(true); // unchanged: nothing told
    track.setEnabled(false);
    track.stop();
    track.stop();
    EXPECT_EQ(seen, QStringList({"0/0", "0/1"}));
}

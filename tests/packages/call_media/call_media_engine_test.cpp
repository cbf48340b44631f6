#include "call_media.h"
#include "call_media_loader.h"
#include "test_env_path.h"
#include "video_frame_sink.h"

#include "framework/async/virtual_time_source.h"

#include <QFileInfo>
#include <QMutex>
#include <QNetworkDatagram>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Log lines of the engine with the thread each was written on.
struct EngineLog {
    QMutex mutex;
    QList<QPair<QString, QThread*>> lines;

    QStringList texts() {
        QMutexLocker lock(&mutex);
        QStringList out;
        for (const auto& line : lines)
            out.append(line.first);
        return out;
    }
};

EngineLog& engineLog() {
    static EngineLog log;
    return log;
}

int countLog(const QString& text) {
    QMutexLocker lock(&engineLog().mutex);
    return int(std::count_if(engineLog().lines.cbegin(), engineLog().lines.cend(),
                             [&](const auto& line) { return line.first == text; }));
}

// The engine's timers run on this clock: a deadline passes when a test moves it.
VirtualTimeSource& engineTime() {
    static VirtualTimeSource time;
    return time;
}

CallMediaEngine& engine() {
    static const CallMediaEngineLoad load = [] {
        CallMediaSettings settings;
        settings.testSources = true;
        settings.localAddresses = {QStringLiteral("127.0.0.1")};
        settings.nullAudioOutput = true;
        settings.time = &engineTime();
        settings.log = [](const QString& line) {
            QMutexLocker lock(&engineLog().mutex);
            engineLog().lines.append({line, QThread::currentThread()});
        };
        return loadCallMediaEngine(settings, testEnvPath("CALL_MEDIA_PLUGIN"));
    }();
    if (!load.engine)
        qFatal("%s", qPrintable(load.error));
    return *load.engine;
}

constexpr int kWaitMs = 15000;

// One side of a call with what the peer handed up.
struct Side {
    std::unique_ptr<CallMediaSession> session;
    QList<MediaStreamPtr> remote;

    explicit Side(bool video = false, const QList<MediaIceServer>& ice = {}) {
        QString error;
        session = engine().createSession(video, ice, &error);
        if (!session)
            ADD_FAILURE() << error.toStdString();
        else
            QObject::connect(session.get(), &CallMediaSession::remoteStreamAdded,
                             [this](const MediaStreamPtr& stream) { remote.append(stream); });
    }

    std::shared_ptr<MediaTrack> remoteTrack(const QString& kind) const {
        if (remote.isEmpty())
            return nullptr;
        const auto tracks = remote.last()->tracksOf(kind);
        return tracks.isEmpty() ? nullptr : tracks.first();
    }
};

QByteArray offerOf(CallMediaSession& session) {
    std::optional<QByteArray> sdp;
    QString error;
    bool done = false;
    session.createOffer([&](std::optional<QByteArray> made, const QString& why) {
        sdp = std::move(made);
        error = why;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs)) << "no offer";
    EXPECT_TRUE(sdp.has_value()) << error.toStdString();
    return sdp.value_or(QByteArray());
}

QByteArray answerOf(CallMediaSession& session, const QByteArray& offer) {
    std::optional<QByteArray> sdp;
    QString error;
    bool done = false;
    session.createAnswer(offer, [&](std::optional<QByteArray> made, const QString& why) {
        sdp = std::move(made);
        error = why;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs)) << "no answer";
    EXPECT_TRUE(sdp.has_value()) << error.toStdString();
    return sdp.value_or(QByteArray());
}

void applyAnswer(CallMediaSession& session, const QByteArray& answer) {
    bool ok = false;
    bool done = false;
    QString error;
    session.applyAnswer(answer, [&](bool applied, const QString& why) {
        ok = applied;
        error = why;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs)) << "answer not applied";
    EXPECT_TRUE(ok) << error.toStdString();
}

// Offer of `a`, answer of `b`; returns both descriptions.
QPair<QByteArray, QByteArray> negotiate(Side& a, Side& b) {
    const QByteArray offer = offerOf(*a.session);
    const QByteArray answer = answerOf(*b.session, offer);
    applyAnswer(*a.session, answer);
    return {offer, answer};
}

qint64 packets(CallMediaSession& session, const QString& type, const QString& kind) {
    std::optional<QList<QVariantMap>> reports;
    bool done = false;
    session.getStats([&](std::optional<QList<QVariantMap>> read, const QString&) {
        reports = std::move(read);
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kWaitMs) || !reports)
        return -1;
    qint64 sum = 0;
    if (qEnvironmentVariableIsSet("DUMP_STATS"))
        for (const QVariantMap& report : *reports)
            if (report.value("type").toString().contains("rtp") ||
                report.value("type").toString() == "codec")
                qInfo() << report;
    for (const QVariantMap& report : *reports) {
        if (report.value("type").toString() != type || report.value("kind").toString() != kind)
            continue;
        sum +=
            report.value(type == QLatin1String("inbound-rtp") ? "packetsReceived" : "packetsSent")
                .toLongLong();
    }
    return sum;
}

// Reads the statistics until `kind` packets came in, or the time is up.
bool receives(CallMediaSession& session, const QString& kind) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        if (packets(session, QStringLiteral("inbound-rtp"), kind) > 0)
            return true;
        QTest::qWait(10);
    }
    return false;
}

QString directionOf(const QByteArray& sdp, const QByteArray& media) {
    bool inSection = false;
    for (const QByteArray& raw : sdp.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("m="))
            inSection = line.startsWith("m=" + media);
        else if (inSection && (line == "a=sendrecv" || line == "a=sendonly" ||
                               line == "a=recvonly" || line == "a=inactive"))
            return QString::fromLatin1(line.mid(2));
    }
    return {};
}

// Waits for `count` more frames on the track's sink.
bool framesArrive(const std::shared_ptr<MediaTrack>& track, int count) {
    if (!track || !track->frames)
        return false;
    const quint64 target = track->frames->frameCount() + quint64(count);
    return QTest::qWaitFor([&] { return track->frames->frameCount() >= target; }, kWaitMs);
}

// The mean of the red, green and blue bytes of the last frame.
double brightness(const VideoFrame& frame) {
    if (frame.pixels.isEmpty())
        return -1;
    qint64 sum = 0;
    qint64 n = 0;
    for (int y = 0; y < frame.size.height(); y += 8) {
        const auto* row =
            reinterpret_cast<const uchar*>(frame.pixels.constData()) + y * frame.stride;
        for (int x = 0; x < frame.size.width(); x += 8) {
            sum += row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2];
            n += 3;
        }
    }
    return double(sum) / double(n);
}

} // namespace

// Both sides hear each other over DTLS-SRTP on loopback, and the descriptions say so.
TEST(CallMediaEngine, TwoSessionsOnLoopbackReceiveEachOthersAudio) {
    Side a;
    Side b;
    ASSERT_TRUE(a.session && b.session);
    const auto [offer, answer] = negotiate(a, b);
    for (const QByteArray& sdp : {offer, answer}) {
        EXPECT_TRUE(sdp.contains("a=group:BUNDLE")) << sdp.toStdString();
        EXPECT_TRUE(sdp.contains("a=fingerprint:")) << sdp.toStdString();
        EXPECT_TRUE(sdp.toUpper().contains("OPUS/48000")) << sdp.toStdString();
        EXPECT_TRUE(sdp.contains("a=candidate:")) << sdp.toStdString();
        // Only the address ICE was given: nothing leaves loopback.
        for (const QByteArray& line : sdp.split('\n')) {
            if (line.startsWith("a=candidate:"))
                EXPECT_TRUE(line.contains(" 127.0.0.1 ")) << line.toStdString();
        }
    }
    EXPECT_TRUE(receives(*a.session, QStringLiteral("audio")));
    EXPECT_TRUE(receives(*b.session, QStringLiteral("audio")));
    EXPECT_GT(packets(*a.session, QStringLiteral("outbound-rtp"), QStringLiteral("audio")), 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return a.remoteTrack("audio") && b.remoteTrack("audio"); }, kWaitMs));
    EXPECT_EQ(a.session->localStream()->tracksOf("audio").size(), 1);
    EXPECT_EQ(a.session->localStream()->tracksOf("audio").first()->label, "test tone");
}

// Hold and resume change what the next offer asks for; the peer answers in kind.
TEST(CallMediaEngine, HoldOffersSendOnlyAndResumeSendRecv) {
    Side a;
    Side b;
    negotiate(a, b);
    struct Step {
        bool held;
        const char* offered;
        const char* answered;
    };
    for (const Step& step :
         {Step{true, "sendonly", "recvonly"}, Step{false, "sendrecv", "sendrecv"}}) {
        a.session->setHeld(step.held);
        const auto [offer, answer] = negotiate(a, b);
        EXPECT_EQ(directionOf(offer, "audio"), step.offered) << offer.toStdString();
        EXPECT_EQ(directionOf(answer, "audio"), step.answered) << answer.toStdString();
    }
    EXPECT_TRUE(receives(*b.session, QStringLiteral("audio")));
}

// A hold offer the peer refused binds nothing: the session answers the peer's own offer next,
// both sides hear each other, and the next offer of ours is taken as usual.
TEST(CallMediaEngine, ARefusedReofferLeavesTheSessionOpenToThePeersOffer) {
    Side a;
    Side b;
    negotiate(a, b);
    a.session->setHeld(true);
    EXPECT_EQ(directionOf(offerOf(*a.session), "audio"), "sendonly"); // refused by the peer
    a.session->setHeld(false);

    const QByteArray offer = offerOf(*b.session);
    const QByteArray answer = answerOf(*a.session, offer);
    EXPECT_EQ(directionOf(answer, "audio"), "sendrecv") << answer.toStdString();
    applyAnswer(*b.session, answer);
    EXPECT_TRUE(receives(*a.session, QStringLiteral("audio")));
    EXPECT_TRUE(receives(*b.session, QStringLiteral("audio")));

    a.session->setHeld(true);
    const auto [held, heard] = negotiate(a, b);
    EXPECT_EQ(directionOf(held, "audio"), "sendonly") << held.toStdString();
    EXPECT_EQ(directionOf(heard, "audio"), "recvonly") << heard.toStdString();
}

// A camera added to an audio call reaches the peer after one renegotiation, as frames.
TEST(CallMediaEngine, AddedCameraGivesThePeerAVideoTrackWithFrames) {
    Side a;
    Side b;
    negotiate(a, b);
    QString error;
    const MediaStreamPtr camera = a.session->openCamera(&error);
    ASSERT_TRUE(camera) << error.toStdString();
    const auto track = camera->tracksOf("video").value(0);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->label, "test pattern");
    ASSERT_TRUE(a.session->addTrack(track, camera));
    EXPECT_EQ(a.session->videoSenderTrack(), track);
    const auto [offer, answer] = negotiate(a, b);
    EXPECT_TRUE(offer.toUpper().contains("VP8/90000")) << offer.toStdString();
    EXPECT_EQ(directionOf(answer, "video"), "recvonly");
    // The own preview and the peer's picture.
    EXPECT_TRUE(framesArrive(track, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.remoteTrack("video") != nullptr; }, kWaitMs));
    const auto remote = b.remoteTrack("video");
    // The peer's pads come one by one: the audio may follow the video by a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.remoteTrack("audio") != nullptr; }, kWaitMs))
        << "the new stream keeps the audio track";
    ASSERT_TRUE(framesArrive(remote, 5));
    EXPECT_EQ(remote->frames->size(), QSize(640, 480));
    EXPECT_EQ(remote->frames->frame().stride * 480, remote->frames->frame().pixels.size());
    EXPECT_TRUE(receives(*b.session, QStringLiteral("video")));
}

// The sender's source changes without renegotiation; a disabled track sends black.
TEST(CallMediaEngine, ReplacedAndDisabledVideoKeepsFramesComingWithoutRenegotiation) {
    Side a(true);
    Side b;
    ASSERT_TRUE(a.session);
    negotiate(a, b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.remoteTrack("video") != nullptr; }, kWaitMs));
    const auto remote = b.remoteTrack("video");
    ASSERT_TRUE(framesArrive(remote, 5));
    EXPECT_GT(brightness(remote->frames->frame()), 40);

    const auto first = a.session->videoSenderTrack();
    ASSERT_TRUE(first);
    first->setEnabled(false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return brightness(remote->frames->frame()) >= 0 &&
                   brightness(remote->frames->frame()) < 10;
        },
        kWaitMs))
        << brightness(remote->frames->frame());

    QString error;
    const MediaStreamPtr second = a.session->openCamera(&error);
    ASSERT_TRUE(second) << error.toStdString();
    const auto replacement = second->tracks.first();
    ASSERT_TRUE(a.session->replaceVideoTrack(replacement));
    first->stop();
    EXPECT_EQ(a.session->videoSenderTrack(), replacement);
    EXPECT_TRUE(QTest::qWaitFor([&] { return brightness(remote->frames->frame()) > 40; }, kWaitMs))
        << brightness(remote->frames->frame());
    EXPECT_TRUE(framesArrive(remote, 10));
    const int streams = b.remote.size();
    EXPECT_TRUE(framesArrive(remote, 5));
    EXPECT_EQ(b.remote.size(), streams);
}

// A session torn down while webrtcbin still works on a description or the connection.
TEST(CallMediaEngine, TeardownWhileNegotiatingOrConnectingIsSafe) {
    for (int round = 0; round < 3; ++round) {
        // Mid-gather: the waiting request hears that no offer comes.
        auto a = std::make_unique<Side>(round == 2);
        bool done = false;
        bool made = true;
        a->session->createOffer([&](std::optional<QByteArray> sdp, const QString&) {
            made = sdp.has_value();
            done = true;
        });
        QTest::qWait(round * 20);
        a.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
        EXPECT_FALSE(made && round == 0);

        // Mid-connection, with statistics still asked for.
        Side b;
        auto c = std::make_unique<Side>();
        const QByteArray offer = offerOf(*b.session);
        c->session->createAnswer(offer, [](std::optional<QByteArray>, const QString&) {});
        bool statsDone = false;
        c->session->getStats(
            [&](std::optional<QList<QVariantMap>>, const QString&) { statsDone = true; });
        c.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return statsDone; }, kWaitMs));
    }
}

// GStreamer's bus messages reach the session on the thread that runs Qt's event loop.
TEST(CallMediaEngine, BusWatchRunsOnTheUiThread) {
    Side a;
    ASSERT_TRUE(a.session);
    const auto playing = [] {
        QMutexLocker lock(&engineLog().mutex);
        for (const auto& line : engineLog().lines) {
            if (line.first == QLatin1String("Media pipeline playing"))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(playing, kWaitMs));
    QMutexLocker lock(&engineLog().mutex);
    for (const auto& line : engineLog().lines)
        EXPECT_EQ(line.second, qApp->thread()) << line.first.toStdString();
}

// TURN credentials go to the ICE agent, never into the log.
TEST(CallMediaEngine, IceServerCredentialsNeverReachTheLog) {
    const QList<MediaIceServer> servers{
        {QStringLiteral("turn:127.0.0.1:3478?transport=udp"), QStringLiteral("alice"),
         QStringLiteral("s3cr3t-pass")},
        {QStringLiteral("stun:127.0.0.1:3478"), std::nullopt, std::nullopt},
        {QStringLiteral("https://example.com"), std::nullopt, QStringLiteral("s3cr3t-pass")}};
    Side a(false, servers);
    ASSERT_TRUE(a.session);
    Side b;
    negotiate(a, b);
    for (const QString& line : engineLog().texts())
        EXPECT_FALSE(line.contains("s3cr3t")) << line.toStdString();
}

// ICE servers that never answer hold gathering up only until the deadline: the offer then
// goes out with the candidates found so far, and the peer's answer is taken.
TEST(CallMediaEngine, AnOfferWaitsForGatheringOnlyUntilTheDeadline) {
    const QList<MediaIceServer> silent{
        {QStringLiteral("turn:127.0.0.1:9?transport=udp"), QStringLiteral("alice"),
         QStringLiteral("secret")},
        {QStringLiteral("stun:127.0.0.1:9"), std::nullopt, std::nullopt}};
    Side a(false, silent);
    Side b;
    ASSERT_TRUE(a.session && b.session);
    const QString handedOver = QStringLiteral(
        "ICE gathering still running after 5 s; handing over the candidates found so far");
    const int before = countLog(handedOver);
    std::optional<QByteArray> offer;
    bool done = false;
    a.session->createOffer([&](std::optional<QByteArray> sdp, const QString&) {
        offer = std::move(sdp);
        done = true;
    });
    // The deadline is armed once the description is set; just short of it nothing goes out.
    ASSERT_TRUE(QTest::qWaitFor([] { return engineTime().pendingTimers() > 0; }, kWaitMs));
    engineTime().advance(4999);
    QTest::qWait(20);
    EXPECT_FALSE(done) << "handed over before the deadline";
    engineTime().advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(countLog(handedOver), before + 1);
    EXPECT_TRUE(offer->contains("a=candidate:")) << offer->toStdString();
    EXPECT_TRUE(offer->contains(" 127.0.0.1 ")) << offer->toStdString();
    applyAnswer(*a.session, answerOf(*b.session, *offer));
    EXPECT_TRUE(receives(*b.session, QStringLiteral("audio")));
}

// A region of the X display replaces the camera on the same sender; the peer's picture changes
// size without a renegotiation. Needs an X display (DISPLAY); elsewhere there is nothing to
// capture.
TEST(CallMediaEngine, ScreenCaptureFeedsTheVideoSenderInPlaceOfTheCamera) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display to capture";
    Side a(true);
    Side b;
    negotiate(a, b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.remoteTrack("video") != nullptr; }, kWaitMs));
    const auto remote = b.remoteTrack("video");
    ASSERT_TRUE(framesArrive(remote, 3));
    EXPECT_EQ(remote->frames->size(), QSize(640, 480));

    QString error;
    EXPECT_FALSE(a.session->openScreen(QStringLiteral("screen:0,0,0,0"), 15, &error));
    EXPECT_FALSE(a.session->openScreen(QStringLiteral("window:x"), 15, &error));
    const MediaStreamPtr screen =
        a.session->openScreen(QStringLiteral("screen:0,0,320,200"), 15, &error);
    ASSERT_TRUE(screen) << error.toStdString();
    const auto camera = a.session->videoSenderTrack();
    ASSERT_TRUE(a.session->replaceVideoTrack(screen->tracks.first()));
    camera->stop();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return remote->frames->size() == QSize(1280, 720); }, kWaitMs))
        << remote->frames->size().width() << "x" << remote->frames->size().height();
    EXPECT_TRUE(framesArrive(screen->tracks.first(), 2)) << "the shared screen's own preview";
}

// The peer offered video and got an answer that only receives it; our camera added later goes
// out on that same video line.
TEST(CallMediaEngine, CameraAddedAfterReceivingOnlyVideoReachesThePeer) {
    Side a(true);
    Side b;
    const auto [first, received] = negotiate(a, b);
    EXPECT_EQ(directionOf(received, "video"), "recvonly") << "no camera yet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.remoteTrack("video") != nullptr; }, kWaitMs));
    QString error;
    const MediaStreamPtr camera = b.session->openCamera(&error);
    ASSERT_TRUE(camera) << error.toStdString();
    ASSERT_TRUE(b.session->addTrack(camera->tracks.first(), camera));
    const auto [offer, answer] = negotiate(b, a);
    EXPECT_EQ(offer.count("m=video"), 1) << offer.toStdString();
    EXPECT_EQ(directionOf(offer, "video"), "sendrecv") << offer.toStdString();
    EXPECT_EQ(directionOf(answer, "video"), "sendrecv") << answer.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.remoteTrack("video") != nullptr; }, kWaitMs));
    EXPECT_TRUE(framesArrive(a.remoteTrack("video"), 5));
    EXPECT_TRUE(framesArrive(b.remoteTrack("video"), 5)) << "the first direction keeps flowing";
}

namespace {

// An offer as Debian's baresip 1.0 sends it (ice, dtls_srtp, opus): ICE and DTLS given once
// for the session, no mid, no BUNDLE, Opus on 96 in stereo, RTCP on its own port.
const QByteArray kBaresipOffer =
    "v=0\r\n"
    "o=- 2926104414 1763859737 IN IP4 127.0.0.1\r\n"
    "s=-\r\n"
    "c=IN IP4 127.0.0.1\r\n"
    "t=0 0\r\n"
    "a=tool:baresip 1.0.0\r\n"
    "a=ice-ufrag:2J8fFhW\r\n"
    "a=ice-pwd:AqczYwFguQQtjY97CbJ95ZpzzvTuSRE\r\n"
    "a=setup:actpass\r\n"
    "a=fingerprint:SHA-256 A6:B7:F2:E5:58:B1:3B:73:A6:B0:41:32:58:1B:05:8A:89:C5:9D:12:0A:03:"
    "91:F7:87:50:58:A5:4C:13:61:28\r\n"
    "m=audio 6692 UDP/TLS/RTP/SAVPF 96 101\r\n"
    "c=IN IP4 127.0.0.1\r\n"
    "a=rtpmap:96 opus/48000/2\r\n"
    "a=fmtp:96 stereo=1;sprop-stereo=1\r\n"
    "a=rtpmap:101 telephone-event/8000\r\n"
    "a=fmtp:101 0-15\r\n"
    "a=rtcp:6693 IN IP4 127.0.0.1\r\n"
    "a=sendrecv\r\n"
    "a=label:1\r\n"
    "a=rtcp-rsize\r\n"
    "a=ssrc:2463140213 cname:sip:tester@127.0.0.1\r\n"
    "a=minptime:20\r\n"
    "a=ptime:20\r\n"
    "a=candidate:c0000202 1 UDP 2113929471 127.0.0.1 6692 typ host\r\n"
    "a=candidate:c0000202 2 UDP 2113929470 127.0.0.1 6693 typ host\r\n";

// A media gateway running ICE-lite: its own mid, Opus on 109 with its fmtp, DTLS per section.
const QByteArray kIceLiteOffer =
    "v=0\r\n"
    "o=- 4611731400430051336 2 IN IP4 127.0.0.1\r\n"
    "s=-\r\n"
    "t=0 0\r\n"
    "a=ice-lite\r\n"
    "a=group:BUNDLE a0\r\n"
    "a=msid-semantic: WMS *\r\n"
    "m=audio 40000 UDP/TLS/RTP/SAVPF 109 0\r\n"
    "c=IN IP4 127.0.0.1\r\n"
    "a=mid:a0\r\n"
    "a=ice-ufrag:gw1f\r\n"
    "a=ice-pwd:0b66f472495ef0ccac7bda653ab6be49\r\n"
    "a=fingerprint:sha-256 5B:A2:3C:60:4E:1B:0F:55:AA:10:C4:8D:41:93:6E:0A:70:12:B9:3F:C5:27:"
    "8E:DD:14:61:33:09:AF:5C:7E:02\r\n"
    "a=setup:actpass\r\n"
    "a=rtcp-mux\r\n"
    "a=sendrecv\r\n"
    "a=rtpmap:109 opus/48000/2\r\n"
    "a=fmtp:109 minptime=10;useinbandfec=1;stereo=1;sprop-stereo=1\r\n"
    "a=rtpmap:0 PCMU/8000\r\n"
    "a=candidate:1 1 udp 2130706431 127.0.0.1 40000 typ host\r\n"
    "a=end-of-candidates\r\n";

// The lines of the first section of `media`.
QList<QByteArray> sectionOf(const QByteArray& sdp, const QByteArray& media) {
    QList<QByteArray> out;
    bool inSection = false;
    for (const QByteArray& raw : sdp.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("m="))
            inSection = out.isEmpty() && line.startsWith("m=" + media);
        if (inSection)
            out.append(line);
    }
    return out;
}

// The m= line's port and the c= address match the first component-1 host candidate.
void expectDefaultCandidate(const QByteArray& sdp, const QByteArray& media) {
    const QList<QByteArray> section = sectionOf(sdp, media);
    ASSERT_FALSE(section.isEmpty()) << sdp.toStdString();
    QByteArray host;
    QByteArray port;
    for (const QByteArray& line : section) {
        const QList<QByteArray> f = line.split(' ');
        if (line.startsWith("a=candidate:") && f.size() >= 8 && f[1] == "1" && f[7] == "host") {
            host = f[4];
            port = f[5];
            break;
        }
    }
    ASSERT_FALSE(port.isEmpty()) << sdp.toStdString();
    EXPECT_EQ(section.first().split(' ').value(1), port) << sdp.toStdString();
    EXPECT_TRUE(section.contains("c=IN IP4 " + host)) << sdp.toStdString();
}

// The peer's description with ICE and DTLS moved to the session level and no mid or BUNDLE,
// as SIP stacks write it.
QByteArray asSipStackWrites(const QByteArray& sdp) {
    QList<QByteArray> session;
    QList<QByteArray> media;
    QList<QByteArray> hoisted;
    bool inMedia = false;
    for (QByteArray line : sdp.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        inMedia = inMedia || line.startsWith("m=");
        if (line.startsWith("a=mid:") || line.startsWith("a=group:BUNDLE"))
            continue;
        const bool transport = line.startsWith("a=ice-ufrag:") || line.startsWith("a=ice-pwd:") ||
                               line.startsWith("a=setup:") || line.startsWith("a=fingerprint:") ||
                               line.startsWith("a=ice-options:");
        if (inMedia && transport) {
            if (!hoisted.contains(line))
                hoisted.append(line);
            continue;
        }
        (inMedia ? media : session).append(line);
    }
    return (session + hoisted + media).join("\r\n") + "\r\n";
}

} // namespace

// Offers and answers name Opus as RFC 7587 does and carry their default candidate in m= and
// c=, not the placeholder "9 IN IP4 0.0.0.0": a standard ICE peer would see a mismatch.
TEST(CallMediaEngine, DescriptionsNameOpusInStereoAndTheirDefaultCandidate) {
    Side a(true);
    Side b;
    const auto [offer, answer] = negotiate(a, b);
    for (const QByteArray& sdp : {offer, answer}) {
        EXPECT_TRUE(sdp.contains("a=rtpmap:111 opus/48000/2\r\n")) << sdp.toStdString();
        expectDefaultCandidate(sdp, "audio");
    }
    // The offer's video rides on the audio's transport ("a=bundle-only", port 0).
    expectDefaultCandidate(answer, "video");
}

// Offers of other stacks are answered so that they send and receive: Opus on the offer's
// payload type, their own transport profile, no BUNDLE or mid they did not use, a real address.
TEST(CallMediaEngine, AnswersOffersOfOtherStacksSendingAndReceiving) {
    struct Case {
        const char* name;
        QByteArray offer;
        QByteArray payload;
        bool bundled;
    };
    // baresip with its vp8 module: the video has a transport of its own.
    const QByteArray withVideo =
        kBaresipOffer + "m=video 6694 UDP/TLS/RTP/SAVPF 100\r\n"
                        "c=IN IP4 127.0.0.1\r\n"
                        "a=rtpmap:100 VP8/90000\r\n"
                        "a=rtcp:6695 IN IP4 127.0.0.1\r\n"
                        "a=sendrecv\r\n"
                        "a=candidate:c0000202 1 UDP 2113929471 127.0.0.1 6694 typ host\r\n"
                        "a=candidate:c0000202 2 UDP 2113929470 127.0.0.1 6695 typ host\r\n";
    for (const Case& c : {Case{"baresip", kBaresipOffer, "96", false},
                          Case{"baresip with video", withVideo, "96", false},
                          Case{"ICE-lite gateway", kIceLiteOffer, "109", true}}) {
        SCOPED_TRACE(c.name);
        const int playing = countLog(QStringLiteral("Media pipeline playing"));
        Side b;
        // Answered once the session's pipeline runs: its audio could have settled by then.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return countLog(QStringLiteral("Media pipeline playing")) > playing; }, kWaitMs));
        const QByteArray answer = answerOf(*b.session, c.offer);
        ASSERT_FALSE(answer.isEmpty());
        EXPECT_EQ(answer.count("\nm="), c.offer.count("\nm=")) << answer.toStdString();
        EXPECT_EQ(directionOf(answer, "audio"), "sendrecv") << answer.toStdString();
        EXPECT_TRUE(answer.contains("a=rtpmap:" + c.payload + " opus/48000/2\r\n"))
            << answer.toStdString();
        EXPECT_TRUE(answer.contains("m=audio ")) << answer.toStdString();
        EXPECT_TRUE(sectionOf(answer, "audio").first().contains(" UDP/TLS/RTP/SAVPF " + c.payload))
            << answer.toStdString();
        EXPECT_EQ(answer.contains("a=group:BUNDLE"), c.bundled) << answer.toStdString();
        EXPECT_EQ(answer.contains("a=mid:"), c.bundled) << answer.toStdString();
        expectDefaultCandidate(answer, "audio");
        // baresip offers no RTCP multiplexing and looks for an RTCP component.
        const QList<QByteArray> audio = sectionOf(answer, "audio");
        const auto rtcpComponents =
            std::count_if(audio.begin(), audio.end(), [](const QByteArray& l) {
                return l.startsWith("a=candidate:") && l.split(' ').value(1) == "2";
            });
        EXPECT_EQ(rtcpComponents > 0, !c.bundled) << answer.toStdString();
        if (c.offer.contains("m=video")) {
            expectDefaultCandidate(answer, "video");
            // Our video sender (idle: no camera yet) is on the offer's VP8.
            EXPECT_TRUE(answer.contains("a=rtpmap:100 VP8/90000")) << answer.toStdString();
            EXPECT_EQ(directionOf(answer, "video"), "recvonly") << answer.toStdString();
            // A camera added later goes out on that same line.
            QString error;
            const MediaStreamPtr camera = b.session->openCamera(&error);
            ASSERT_TRUE(camera) << error.toStdString();
            ASSERT_TRUE(b.session->addTrack(camera->tracks.first(), camera));
            const QByteArray reoffer = offerOf(*b.session);
            EXPECT_EQ(reoffer.count("m=video"), 1) << reoffer.toStdString();
            EXPECT_EQ(directionOf(reoffer, "video"), "sendrecv") << reoffer.toStdString();
            EXPECT_NE(sectionOf(answer, "video").first().split(' ').value(1),
                      sectionOf(answer, "audio").first().split(' ').value(1))
                << "a transport of its own: " << answer.toStdString();
        }
    }
}

// A peer that writes ICE and DTLS once for the session and no mids still gets a call in
// which both sides hear each other, whichever side offers.
TEST(CallMediaEngine, SessionLevelTransportAndNoMidsNegotiateBothWays) {
    {
        SCOPED_TRACE("their offer");
        Side a;
        Side b;
        const QByteArray offer = asSipStackWrites(offerOf(*a.session));
        const QByteArray answer = answerOf(*b.session, offer);
        EXPECT_EQ(directionOf(answer, "audio"), "sendrecv") << answer.toStdString();
        applyAnswer(*a.session, answer);
        EXPECT_TRUE(receives(*a.session, QStringLiteral("audio")));
        EXPECT_TRUE(receives(*b.session, QStringLiteral("audio")));
    }
    {
        SCOPED_TRACE("their answer");
        Side a;
        Side b;
        const QByteArray offer = offerOf(*a.session);
        applyAnswer(*a.session, asSipStackWrites(answerOf(*b.session, offer)));
        EXPECT_TRUE(receives(*a.session, QStringLiteral("audio")));
        EXPECT_TRUE(receives(*b.session, QStringLiteral("audio")));
    }
}

// A camera whose re-offer never got through is taken away without a trace: the next offer is
// audio only again, and a later upgrade has a single video line that carries the picture.
TEST(CallMediaEngine, AFailedVideoUpgradeLeavesTheSessionAsItWas) {
    Side a;
    Side b;
    negotiate(a, b);
    QString error;
    const MediaStreamPtr first = a.session->openCamera(&error);
    ASSERT_TRUE(first) << error.toStdString();
    ASSERT_TRUE(a.session->addTrack(first->tracks.first(), first));
    EXPECT_EQ(offerOf(*a.session).count("m=video"), 1); // refused by the peer
    ASSERT_TRUE(a.session->removeTrack(first->tracks.first()));
    first->stop();
    const QByteArray plain = offerOf(*a.session);
    EXPECT_EQ(plain.count("m="), 1) << plain.toStdString();

    const MediaStreamPtr second = a.session->openCamera(&error);
    ASSERT_TRUE(second) << error.toStdString();
    ASSERT_TRUE(a.session->addTrack(second->tracks.first(), second));
    const auto [offer, answer] = negotiate(a, b);
    EXPECT_EQ(offer.count("m=video"), 1) << offer.toStdString();
    EXPECT_EQ(directionOf(answer, "video"), "recvonly") << answer.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.remoteTrack("video") != nullptr; }, kWaitMs));
    EXPECT_TRUE(framesArrive(b.remoteTrack("video"), 5));
    a.session->setHeld(true);
    const auto [held, heard] = negotiate(a, b);
    EXPECT_EQ(held.count("m="), 2) << held.toStdString();
}

namespace {

// Debian's baresip with ice, dtls_srtp and opus at their default settings, on this machine;
// its SIP goes over UDP to and from a socket of the test on 127.0.0.1.
struct Baresip {
    QTemporaryDir home;
    QProcess process;
    QByteArray said;
    quint16 port = 0;

    static bool installed() {
        return !QStandardPaths::findExecutable(QStringLiteral("baresip")).isEmpty() &&
               QFileInfo::exists(QStringLiteral("/usr/lib/baresip/modules/dtls_srtp.so"));
    }

    // Starts it; `commands` run once it is up. Its SIP port is free for UDP and TCP when
    // probed; another program may still take it first, then a new one is tried.
    bool start(const QString& commands) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (startOnce(commands))
                return true;
            process.kill();
            process.waitForFinished(3000);
        }
        return false;
    }

    bool startOnce(const QString& commands) {
        QUdpSocket probe;
        QTcpServer tcpProbe;
        if (!home.isValid() || !probe.bind(QHostAddress::LocalHost, 0) ||
            !tcpProbe.listen(QHostAddress::LocalHost, probe.localPort()))
            return false;
        port = probe.localPort();
        probe.close();
        tcpProbe.close();
        const auto write = [&](const char* name, const QByteArray& text) {
            QFile file(home.filePath(QString::fromLatin1(name)));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        const bool written =
            write("config", "sip_listen 127.0.0.1:" + QByteArray::number(port) +
                                "\naudio_source ausine,440\naudio_player aufile," +
                                home.filePath("heard.wav").toUtf8() +
                                "\nmodule_path /usr/lib/baresip/modules\nmodule opus.so\n"
                                "module ausine.so\nmodule aufile.so\nmodule ice.so\n"
                                "module dtls_srtp.so\nmodule_app account.so\n"
                                "module_app menu.so\n") &&
            write("accounts", "<sip:tester@127.0.0.1>;regint=0;mediaenc=dtls_srtp;medianat=ice;"
                              "audio_codecs=opus/48000/2;answermode=auto\n");
        if (!written)
            return false;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{QStringLiteral("-f"), home.path(), QStringLiteral("-t"),
                              QStringLiteral("40")};
        if (!commands.isEmpty())
            arguments += {QStringLiteral("-e"), commands};
        said.clear();
        process.start(QStandardPaths::findExecutable(QStringLiteral("baresip")), arguments);
        QTest::qWaitFor(
            [&] {
                said += process.readAll();
                return said.contains("baresip is ready.") ||
                       process.state() == QProcess::NotRunning;
            },
            kWaitMs);
        return said.contains("baresip is ready.") && process.state() == QProcess::Running;
    }

    bool saysSoon(const QByteArray& text) {
        return QTest::qWaitFor(
            [&] {
                said += process.readAll();
                return said.contains(text);
            },
            kWaitMs);
    }

    ~Baresip() {
        process.kill();
        process.waitForFinished(3000);
    }
};

// The next SIP message of `socket` that begins with `start`.
QNetworkDatagram sipMessage(QUdpSocket& socket, const QByteArray& start) {
    QNetworkDatagram found;
    QTest::qWaitFor(
        [&] {
            while (socket.hasPendingDatagrams() && !found.isValid()) {
                QNetworkDatagram datagram = socket.receiveDatagram();
                if (datagram.data().startsWith(start))
                    found = datagram;
            }
            return found.isValid();
        },
        kWaitMs);
    return found;
}

QByteArray sipBody(const QByteArray& message) {
    const qsizetype end = message.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : message.mid(end + 4);
}

QByteArray sipHeader(const QByteArray& message, const QByteArray& name) {
    for (const QByteArray& raw : message.left(message.indexOf("\r\n\r\n")).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith(name + ":"))
            return line;
    }
    return {};
}

QByteArray withBody(QList<QByteArray> headers, const QByteArray& sdp) {
    if (!sdp.isEmpty())
        headers.append("Content-Type: application/sdp");
    headers.append("Content-Length: " + QByteArray::number(sdp.size()));
    return headers.join("\r\n") + "\r\n\r\n" + sdp;
}

} // namespace

// baresip calls: the answer lets ICE connect and DTLS-SRTP complete, audio flows both ways.
TEST(CallMediaEngine, ACallFromBaresipCarriesAudioBothWays) {
    if (!Baresip::installed())
        GTEST_SKIP() << "baresip with ice, dtls_srtp and opus is not installed";
    QUdpSocket sip;
    ASSERT_TRUE(sip.bind(QHostAddress::LocalHost, 0));
    Baresip phone;
    ASSERT_TRUE(phone.start(QStringLiteral("/dial sip:peer@127.0.0.1:%1").arg(sip.localPort())))
        << phone.said.toStdString();
    const QNetworkDatagram invite = sipMessage(sip, "INVITE ");
    ASSERT_TRUE(invite.isValid()) << phone.said.toStdString();

    Side b;
    const QByteArray answer = answerOf(*b.session, sipBody(invite.data()));
    ASSERT_FALSE(answer.isEmpty());
    const QByteArray& request = invite.data();
    sip.writeDatagram(
        withBody({"SIP/2.0 200 OK", sipHeader(request, "Via"), sipHeader(request, "From"),
                  sipHeader(request, "To") + ";tag=engine", sipHeader(request, "Call-ID"),
                  sipHeader(request, "CSeq"),
                  "Contact: <sip:peer@127.0.0.1:" + QByteArray::number(sip.localPort()) + ">"},
                 answer),
        invite.senderAddress(), quint16(invite.senderPort()));

    EXPECT_TRUE(receives(*b.session, QStringLiteral("audio")));
    EXPECT_TRUE(phone.saysSoon("incoming rtp for 'audio' established")) << phone.said.toStdString();
    EXPECT_TRUE(phone.said.contains("DTLS-SRTP complete")) << phone.said.toStdString();
}

// We call baresip: it takes the offer (no 488), and its answer, ICE and DTLS given for the
// session and no mid, is applied; audio flows both ways.
TEST(CallMediaEngine, ACallToBaresipCarriesAudioBothWays) {
    if (!Baresip::installed())
        GTEST_SKIP() << "baresip with ice, dtls_srtp and opus is not installed";
    QUdpSocket sip;
    ASSERT_TRUE(sip.bind(QHostAddress::LocalHost, 0));
    Baresip phone;
    ASSERT_TRUE(phone.start({})) << phone.said.toStdString();

    Side a;
    const QByteArray offer = offerOf(*a.session);
    const QByteArray target = "sip:tester@127.0.0.1:" + QByteArray::number(phone.port);
    const QByteArray us = "127.0.0.1:" + QByteArray::number(sip.localPort());
    const QList<QByteArray> dialog{"From: <sip:engine@127.0.0.1>;tag=engine",
                                   "Call-ID: engine-call@127.0.0.1"};
    sip.writeDatagram(withBody({"INVITE " + target + " SIP/2.0",
                                "Via: SIP/2.0/UDP " + us + ";branch=z9hG4bK-engine-1;rport",
                                "Max-Forwards: 70", dialog[0], "To: <" + target + ">", dialog[1],
                                "CSeq: 1 INVITE", "Contact: <sip:engine@" + us + ">"},
                               offer),
                      QHostAddress::LocalHost, phone.port);
    const QNetworkDatagram ok = sipMessage(sip, "SIP/2.0 200");
    ASSERT_TRUE(ok.isValid()) << phone.said.toStdString();
    sip.writeDatagram(
        withBody({"ACK " + target + " SIP/2.0",
                  "Via: SIP/2.0/UDP " + us + ";branch=z9hG4bK-engine-2;rport", "Max-Forwards: 70",
                  dialog[0], sipHeader(ok.data(), "To"), dialog[1], "CSeq: 1 ACK"},
                 {}),
        QHostAddress::LocalHost, phone.port);
    const QByteArray answer = sipBody(ok.data());
    EXPECT_FALSE(answer.contains("a=mid:")) << answer.toStdString();
    applyAnswer(*a.session, answer);

    EXPECT_TRUE(receives(*a.session, QStringLiteral("audio"))) << phone.said.toStdString();
    EXPECT_TRUE(phone.saysSoon("incoming rtp for 'audio' established")) << phone.said.toStdString();
}

/*
 * Runs the SIP phone with the GStreamer media engine against an in-process SIP server, so
 * signalling and media are tested together on loopback. An INVITE from the phone reaches the
 * server's responder, which passes the offer to a second media session; that session's answer goes
 * back as a 200, and the audio and video then flow between the two sessions. Callbacks fill the
 * lists in MediaRoad while the event loop runs, so the test waits for a condition before it reads
 * them. connect() has to succeed before the other steps make sense.
 */
#include "call_media_loader.h"
#include "fake_sip_server.h"
#include "features/call/data/sip/screen_capture_access.h"
#include "features/call/data/sip/sip_ua_phone.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/channels/binary_messenger.h"
#include "test_env_path.h"
#include "video_frame_sink.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 15000;

// The static result loads the engine once per process and shares it between the phone and the far
// end. A load failure is reported again on each call.
std::shared_ptr<CallMediaEngine> gstEngine() {
    static const CallMediaEngineLoad load = [] {
        CallMediaSettings settings;
        // Test sources, a loopback address and no audio output keep the result independent of the
        // machine's microphone, camera, speakers and network.
        settings.testSources = true;
        settings.localAddresses = {QStringLiteral("127.0.0.1")};
        settings.nullAudioOutput = true;
        return loadCallMediaEngine(settings, testEnvPath("CALL_MEDIA_PLUGIN"));
    }();
    if (!load.engine)
        ADD_FAILURE() << load.error.toStdString();
    return load.engine;
}

// The phone with the GStreamer engine on the fake registrar; the far end is a second engine
// session that the test answers with, through the server.
struct MediaRoad {
    MediaRoad() {
        EXPECT_TRUE(server.listen());
        // The returned messages are the immediate replies. An empty list means silence, which is
        // right for an ACK, since SIP never answers one.
        server.setResponder([this](const SipMessage& request) -> QList<SipMessage> {
            if (request.method() == "REGISTER")
                return FakeSipServer::acceptRegister(request);
            if (request.method() == "BYE")
                return {FakeSipServer::reply(request, 200, "OK")};
            if (request.method() != "INVITE")
                return {};
            invites.append(request);
            // The answer takes its own path: the far end sends the 200 through the server when its
            // description is ready, while the 100 returned here tells the phone that the INVITE
            // has arrived.
            answerLater(request);
            return {FakeSipServer::reply(request, 100, "Trying")};
        });
        phone = std::make_unique<SipUaPhone>(time, gstEngine(),
                                             std::make_shared<ScreenCaptureAccess>(&messenger));
        QString error;
        // Created without video of its own; it still receives the phone's video when a later offer
        // brings it.
        far = gstEngine()->createSession(false, {}, &error);
        EXPECT_TRUE(far) << error.toStdString();
        QObject::connect(far.get(), &CallMediaSession::remoteStreamAdded, far.get(),
                         [this](const MediaStreamPtr& stream) { farStreams.append(stream); });
    }

    // The far end answers each offer (first INVITE and re-INVITEs alike) once it has one.
    void answerLater(const SipMessage& invite) {
        // The request is captured by value because the callback may run after the responder has
        // returned, and the reply is built from it.
        far->createAnswer(invite.body(),
                          [this, invite](std::optional<QByteArray> sdp, const QString& error) {
                              // Leaves only this callback. No 200 is sent then, so the test also
                              // fails at its next wait.
                              ASSERT_TRUE(sdp) << error.toStdString();
                              SipMessage ok = FakeSipServer::reply(invite, 200, "OK");
                              // SIP requires a Contact in the 200 to an INVITE; the phone
                              // addresses its later requests in the dialog to it. The host need
                              // not resolve, as the messages travel over the open WebSocket.
                              ok.addHeader("Contact", "<sip:2000@peer.invalid;transport=ws>");
                              ok.setBody(*sdp, "application/sdp");
                              server.send(ok);
                          });
    }

    bool connect() {
        CallSession session;
        session.username = QStringLiteral("1001");
        session.password = QStringLiteral("pw");
        session.domain = QStringLiteral("fake.test");
        session.wsUrl = server.url().toString();
        bool registered = false;
        QObject::connect(phone.get(), &SipPhone::registrationChanged, phone.get(),
                         [&registered](SipRegistrationStatus status) {
                             registered = status == SipRegistrationStatus::registered;
                         });
        runTask(phone->start(session));
        if (!QTest::qWaitFor([&] { return registered; }, kWaitMs))
            return false;
        // Removes the handler above, which writes to a local of this function. It must come before
        // the next connect(), because it cuts all connections from the phone to itself and would
        // take the `callEvent` handler with it.
        phone->disconnect(phone.get());
        QObject::connect(phone.get(), &SipPhone::callEvent, phone.get(),
                         [this](const SipCallEvent& event) { events.append(event); });
        // Holds the running task while qWaitFor() turns the event loop, which the call needs for
        // its offer and the server's replies. The result is read only once the task is done.
        TaskResult<bool> placed(phone->call(QStringLiteral("sip:2000@fake.test")));
        if (!QTest::qWaitFor([&] { return placed.isDone(); }, kWaitMs) || !placed.get())
            return false;
        return QTest::qWaitFor([&] { return connectedId().has_value(); }, kWaitMs);
    }

    std::optional<QString> connectedId() const {
        for (const auto& event : events) {
            if (const auto* connected = std::get_if<SipCallConnected>(&event))
                return connected->id;
        }
        return std::nullopt;
    }

    std::shared_ptr<MediaTrack> phoneRemote(const QString& kind) const {
        // Searches from the newest event back, so after an upgrade the latest stream with this
        // kind of track wins over an earlier one.
        for (auto it = events.crbegin(); it != events.crend(); ++it) {
            const auto* stream = std::get_if<SipCallStream>(&*it);
            if (stream && !stream->isLocal && !stream->stream->tracksOf(kind).isEmpty())
                return stream->stream->tracksOf(kind).first();
        }
        return nullptr;
    }

    std::shared_ptr<MediaTrack> farRemote(const QString& kind) const {
        // Looks at the latest stream alone and does not fall back to earlier ones.
        if (farStreams.isEmpty() || farStreams.last()->tracksOf(kind).isEmpty())
            return nullptr;
        return farStreams.last()->tracksOf(kind).first();
    }

    // Reads the far end's statistics until `kind` packets came in.
    bool farReceives(const QString& kind) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kWaitMs) {
            bool done = false;
            // Starts from zero in each round because the reports hold running totals; adding
            // rounds together would count packets twice.
            qint64 received = 0;
            far->getStats([&](std::optional<QList<QVariantMap>> reports, const QString&) {
                for (const QVariantMap& r : reports.value_or(QList<QVariantMap>{})) {
                    // Counts incoming streams of the wanted kind: with 12 audio and 30 video
                    // packets in the reports, "audio" gives 12.
                    if (r.value("type") == "inbound-rtp" && r.value("kind") == kind)
                        received += r.value("packetsReceived").toLongLong();
                }
                done = true;
            });
            // The callback writes to locals of this round, so `received` must not be read before
            // `done` is set.
            if (!QTest::qWaitFor([&] { return done; }, kWaitMs))
                return false;
            if (received > 0)
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // The phone's clock, which nothing here advances, while the sockets and the media run in real
    // time.
    VirtualTimeSource time;
    BinaryMessenger messenger;
    FakeSipServer server;
    // Declared after the clock, the messenger and the server, and so destroyed before them.
    std::unique_ptr<SipUaPhone> phone;
    std::unique_ptr<CallMediaSession> far;
    QList<MediaStreamPtr> farStreams;
    QList<SipMessage> invites;
    QList<SipCallEvent> events;
};

} // namespace

// A placed call through SIP: both ends hear each other; hold, video and hang-up travel as SIP.
TEST(SipUaPhoneMediaTest, ACallThroughSipCarriesAudioHoldAndVideoOnLoopback) {
    // The request counts below are totals since the start: INVITE 1 places the call, 2 holds, 3
    // resumes and 4 adds video, found in `invites` at index 0 to 3.
    MediaRoad road;
    ASSERT_TRUE(road.far);
    ASSERT_TRUE(road.connect());
    const QString id = *road.connectedId();
    // The ACK completes the first exchange, so the hold below does not start in the middle of it.
    ASSERT_TRUE(road.server.waitForRequests("ACK"));
    // The offer itself must carry the candidates, as no later message brings them.
    EXPECT_TRUE(road.invites.first().body().contains("a=candidate:"));

    EXPECT_TRUE(road.farReceives(QStringLiteral("audio")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return road.phoneRemote("audio") != nullptr; }, kWaitMs))
        << "the phone hands up the far end's audio";

    EXPECT_TRUE(road.phone->setHeld(id, true));
    ASSERT_TRUE(road.server.waitForRequests("INVITE", 2, kWaitMs));
    EXPECT_TRUE(road.invites[1].body().contains("a=sendonly"))
        << road.invites[1].body().toStdString();
    // SIP does not allow a new re-INVITE while another is in progress, so the hold is finished
    // before the call is resumed.
    ASSERT_TRUE(road.server.waitForRequests("ACK", 2, kWaitMs));
    EXPECT_TRUE(road.phone->setHeld(id, false));
    ASSERT_TRUE(road.server.waitForRequests("ACK", 3, kWaitMs));
    // Needs no wait of its own: a third ACK can only follow the third INVITE.
    EXPECT_TRUE(road.invites[2].body().contains("a=sendrecv"));

    TaskResult<bool> upgrade(road.phone->addVideo(id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return upgrade.isDone(); }, kWaitMs));
    EXPECT_TRUE(upgrade.get());
    ASSERT_TRUE(road.server.waitForRequests("ACK", 4, kWaitMs));
    // Compared in upper case because encoding names in SDP are not case-sensitive.
    EXPECT_TRUE(road.invites[3].body().toUpper().contains("VP8/90000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return road.farRemote("video") != nullptr; }, kWaitMs));
    const auto video = road.farRemote("video");
    // Several frames show that the video keeps flowing; the size is read afterwards, when a frame
    // has set it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->frames->frameCount() >= 5; }, kWaitMs));
    EXPECT_EQ(video->frames->size(), QSize(640, 480));

    road.phone->hangUp(id);
    ASSERT_TRUE(road.server.waitForRequests("BYE"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::holds_alternative<SipCallEnded>(road.events.last()); }, kWaitMs));
    // No reason means an ordinary end; a failed call would carry one.
    EXPECT_FALSE(std::get<SipCallEnded>(road.events.last()).reason.has_value());
}

/*
 * Drives the meeting minute audio player at three levels: the notifier that chains segments, the
 * card widget on top of it, and the plug-in gateway underneath. The fixture's factory hands the
 * notifier scripted gateways, and the tests then emit those gateways' signals by hand to play the
 * part of the platform player. Timeouts and toast lifetimes run on a shared virtual clock, so they
 * pass only when a test advances it. The gateway tests instead put the real plug-in gateway over a
 * scripted media backend, and the last test joins that gateway to the card. A Q_OBJECT class is
 * declared in this .cpp, so the .moc include at the end is required for the build.
 */
#include "dev_log_capture.h"
#include "fake_audio_gateway.h"
#include "recording_toasts.h"

#include "common_widget/common_button.h"
#include "core/audio/audio_gateway.h"
#include "core/audio/audio_recorder_gateway.h"
#include "core/media/media_backend.h"
#include "features/meeting_minute/data/audio/plugin_meeting_minute_audio_gateway.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_audio_player_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_audio_player.h"
#include "shared/toast/app_toast.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Pumps the Qt event loop until the predicate holds, and gives up with false once maxWaitMs of
// real time has passed. The virtual clock does not move here, so timers on it need an explicit
// advance. The predicate is tested first: if it already holds, no event is processed at all.
bool spinAudioUntil(const std::function<bool()>& done, int maxWaitMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > maxWaitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Family key shared by the fixture's subscription, player(), and the cards, so that all of them
// reach the same notifier. A card built with another key would not react to the fixture's
// gateways.
const QString kPlayerMinute = QStringLiteral("m-audio");

// One segment's player as the test drives it: the start succeeds, fails or never finishes
// (until the gateway is released, when it fails as a released platform player does).
class ScriptedSegmentGateway final : public MeetingMinuteAudioGateway {
    Q_OBJECT
public:
    // An ok start just returns and emits nothing, so the notifier stays in loading until the test
    // emits playingChanged(true).
    enum class Start { ok, fail, hang };

    // The co_await makes this a coroutine for every outcome, so a throw ends up in the returned
    // task and not in the caller's face. The body runs at once up to its first suspension: ok and
    // fail are settled before the call returns, while hang stays suspended until released() fires.
    QCoro::Task<void> playUrl(QString url) override {
        played.push_back(url);
        if (start == Start::fail) {
            throw std::runtime_error(failure.toStdString());
        }
        if (start == Start::hang) {
            // Only dispose() emits released(), so a hung start ends exactly when its owner lets
            // the player go, and it ends with an exception, not a normal return.
            co_await qCoro(this, &ScriptedSegmentGateway::released);
            throw std::runtime_error("player disposed");
        }
    }
    QCoro::Task<void> pause() override {
        ++pauses;
        co_return;
    }
    QCoro::Task<void> resume() override {
        ++resumes;
        co_return;
    }
    // Counts each call without guarding against repeats, so a test that expects 1 also catches a
    // second release. The signal wakes a start that hangs in playUrl.
    QCoro::Task<void> dispose() override {
        ++disposals;
        emit released();
        co_return;
    }

    Start start = Start::ok;
    QString failure = QStringLiteral("cannot start");
    QStringList played;
    int pauses = 0;
    int resumes = 0;
    int disposals = 0;

signals:
    void released();
};

class AudioPlayerTest : public ::testing::Test {
protected:
    // The toast service and its clock are static settings of AppToast, so they are put in place
    // before anything can raise a toast and taken back in TearDown. The container gets the same
    // clock, which lets one advance move both load timeouts and toast lifetimes.
    void SetUp() override {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&time);
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                meetingMinuteAudioGatewayFactoryProvider.overrideWithValue(
                    MeetingMinuteAudioGatewayFactory([this] {
                        auto gateway = std::make_shared<ScriptedSegmentGateway>();
                        // nextFailure is not used up: once set, it applies to every gateway made
                        // afterwards. An empty value keeps the gateway's default message.
                        if (!nextFailure.isEmpty()) {
                            gateway->failure = nextFailure;
                        }
                        // Scripted starts are consumed one per gateway, in order of creation. When
                        // the list has run out, further gateways start ok; {ok, hang} therefore
                        // affects the first two segments and a third would start normally.
                        if (!starts.empty()) {
                            gateway->start = starts.front();
                            starts.erase(starts.begin());
                        }
                        gateways.push_back(gateway);
                        return gateway;
                    }))},
            &time);
        // The empty listener is there for the subscription it returns: the provider has a listener
        // for the whole test, even when no card is on screen.
        keepAlive = container->listen(meetingMinuteAudioPlayerProvider(kPlayerMinute),
                                      [](const MeetingMinuteAudioPlayerState&) {});
    }
    void TearDown() override {
        // The subscription is dropped while its container is still alive, then the container is
        // disposed. AppToast is cleared last, because the toasts and clock it points to are
        // destroyed with this fixture.
        keepAlive = {};
        container->dispose();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Looks the notifier up afresh on each call, so no test holds on to a stale reference.
    MeetingMinuteAudioPlayerNotifier& player() {
        return container->read(meetingMinuteAudioPlayerProvider(kPlayerMinute));
    }
    const MeetingMinuteAudioPlayerState& state() { return player().state(); }
    // Index in order of creation, which is the order of segment starts, not the segment number:
    // after a restart, index 2 may be playing the first segment. at() throws for a gateway that
    // was never made.
    ScriptedSegmentGateway& gateway(std::size_t index) { return *gateways.at(index); }

    // Declared ahead of the container, which is given its address, so it is destroyed after it.
    VirtualTimeSource time;
    RecordingToasts toasts;
    QString nextFailure;
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription keepAlive;
    std::vector<ScriptedSegmentGateway::Start> starts;
    // Shared ownership keeps released gateways alive, which lets tests emit late signals from a
    // player the notifier has already let go.
    std::vector<std::shared_ptr<ScriptedSegmentGateway>> gateways;
    const QStringList threeSegments{QStringLiteral("https://rec.example/1.m4a"),
                                    QStringLiteral("https://rec.example/2.m4a"),
                                    QStringLiteral("https://rec.example/3.m4a")};
};

TEST_F(AudioPlayerTest, ThreeSegmentsPlayAsOneRecordingWithTheOffsetCarriedThroughLoading) {
    player().toggle(threeSegments);
    ASSERT_EQ(gateways.size(), 1u);
    EXPECT_EQ(gateway(0).played, QStringList{threeSegments[0]});
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::loading);

    // Signals arrive through direct calls, so the state can be checked right after each emit
    // without running the event loop.
    emit gateway(0).playingChanged(true);
    emit gateway(0).durationChanged(60000);
    emit gateway(0).positionChanged(59000);
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::playing);
    EXPECT_EQ(state().position, 59000ms);

    emit gateway(0).completed();
    // The next segment loads on a new player, the previous one released first.
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::loading);
    // While the next segment loads, the last shown position stays; it neither falls to zero nor
    // jumps to the full 60000 ms.
    EXPECT_EQ(state().position, 59000ms);
    ASSERT_EQ(gateways.size(), 2u);
    EXPECT_EQ(gateway(0).disposals, 1);
    EXPECT_EQ(gateway(1).played, QStringList{threeSegments[1]});

    // Its length stays unreported: its last position counts instead.
    emit gateway(1).playingChanged(true);
    // The first segment reported a length of 60000 ms, which becomes the offset: 60000 + 1000 =
    // 61000, although its last tick was only 59000.
    emit gateway(1).positionChanged(1000);
    EXPECT_EQ(state().position, 61000ms);
    emit gateway(1).positionChanged(30000);
    emit gateway(1).completed();
    ASSERT_EQ(gateways.size(), 3u);
    emit gateway(2).playingChanged(true);
    // The second segment adds its last position, 30000, for want of a length: 60000 + 30000 + 5000
    // = 95000.
    emit gateway(2).positionChanged(5000);
    EXPECT_EQ(state().position, 95000ms);

    // Ticks of a released player no longer move the position.
    emit gateway(0).positionChanged(1);
    EXPECT_EQ(state().position, 95000ms);

    // The end of the last segment is a normal finish: everything returns to the start and no
    // failure is counted.
    emit gateway(2).completed();
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::idle);
    EXPECT_EQ(state().position, 0ms);
    EXPECT_EQ(state().errorGen, 0);
    EXPECT_EQ(player().segmentIndex(), 0);
}

TEST_F(AudioPlayerTest, ASegmentThatNeverPlaysFailsAfterTwentySecondsAndPlayStartsOver) {
    starts = {ScriptedSegmentGateway::Start::ok, ScriptedSegmentGateway::Start::hang};
    player().toggle(threeSegments);
    emit gateway(0).playingChanged(true);
    emit gateway(0).completed();
    ASSERT_EQ(gateways.size(), 2u);

    // The clock has not moved since the second segment began to load, so one millisecond short of
    // the limit must still be loading, and the next one must fail.
    time.advance(MeetingMinuteAudioPlayerNotifier::loadTimeoutMs - 1);
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::loading);
    DevLogCapture log;
    time.advance(1);
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::error);
    EXPECT_EQ(state().position, 0ms);
    EXPECT_EQ(state().errorGen, 1);
    // The hung player is released, and its late failure is not a second one.
    EXPECT_EQ(gateway(1).disposals, 1);
    EXPECT_FALSE(player().hasGateway());
    // The logged segment is a zero-based index, so 1 means the second segment.
    EXPECT_TRUE(log.lines.join('\n').contains(QStringLiteral("stage: load-timeout, segment: 1")));

    // Play after an error begins again at the first segment, not at the one that failed. errorGen
    // stays at 1: it counts failures and a new start does not clear it.
    player().toggle(threeSegments);
    ASSERT_EQ(gateways.size(), 3u);
    EXPECT_EQ(gateway(2).played, QStringList{threeSegments[0]});
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::loading);
    EXPECT_EQ(state().errorGen, 1);
}

TEST_F(AudioPlayerTest, ToggleWhileLoadingDoesNothingThenPausesAndResumes) {
    player().toggle(threeSegments);
    player().toggle(threeSegments);
    EXPECT_EQ(gateways.size(), 1u);
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::loading);

    emit gateway(0).playingChanged(true);
    // The effect of toggle depends on the status: ignored while loading, pause while playing,
    // resume while paused. The scripted pause() and resume() emit nothing, so the status changes
    // here come from the notifier itself.
    player().toggle(threeSegments);
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::paused);
    EXPECT_EQ(gateway(0).pauses, 1);
    // A paused player that reports it is not playing changes nothing; nor does the timer.
    emit gateway(0).playingChanged(false);
    // Twice the load limit passes, so a load timer still running from the start would have turned
    // the pause into an error.
    time.advance(MeetingMinuteAudioPlayerNotifier::loadTimeoutMs * 2);
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::paused);

    player().toggle(threeSegments);
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::playing);
    EXPECT_EQ(gateway(0).resumes, 1);
    EXPECT_EQ(state().errorGen, 0);
}

TEST_F(AudioPlayerTest, AFailedStartReleasesThePlayerAndALateCompletionChangesNothing) {
    starts = {ScriptedSegmentGateway::Start::fail};
    DevLogCapture log;
    // The scripted start throws before its first suspension, so the error state is already there
    // when toggle returns and no event loop run is needed.
    player().toggle(threeSegments);
    ASSERT_EQ(gateways.size(), 1u);
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::error);
    EXPECT_EQ(state().errorGen, 1);
    EXPECT_EQ(gateway(0).disposals, 1);
    EXPECT_FALSE(player().hasGateway());
    EXPECT_TRUE(log.lines.join('\n').contains(QStringLiteral("stage: start, segment: 0")));

    // The fixture still owns the released gateway, so it can go on emitting. A completion taken
    // seriously here would start a second segment, which the gateway count would show.
    emit gateway(0).completed();
    emit gateway(0).playingChanged(true);
    emit gateway(0).positionChanged(4000);
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::error);
    EXPECT_EQ(state().position, 0ms);
    EXPECT_EQ(gateways.size(), 1u);
    // No timer is left to fail it again.
    time.advance(MeetingMinuteAudioPlayerNotifier::loadTimeoutMs);
    EXPECT_EQ(state().errorGen, 1);
}

TEST_F(AudioPlayerTest, AFailureOfARetiredPlayerIsOnlyLogged) {
    starts = {ScriptedSegmentGateway::Start::hang};
    DevLogCapture log;
    player().toggle(threeSegments);
    // The first segment ends before its start call returned; releasing it fails that call.
    emit gateway(0).playingChanged(true);
    emit gateway(0).completed();
    ASSERT_EQ(gateways.size(), 2u);
    ASSERT_TRUE(spinAudioUntil([&] {
        return log.lines.join('\n').contains(
            QStringLiteral("Ignored failure from a retired player"));
    }));
    // Still loading because the second gateway has not reported playing; the first one's exception
    // must neither count as an error nor take away the current gateway.
    EXPECT_EQ(state().status, MeetingMinuteAudioStatus::loading);
    EXPECT_EQ(state().errorGen, 0);
    EXPECT_TRUE(player().hasGateway());
}

TEST_F(AudioPlayerTest, ALoggedFailureKeepsNoQueryOrFragmentOfAnAddress) {
    starts = {ScriptedSegmentGateway::Start::fail};
    // The message itself carries the full address, as a platform player's error may, so cutting
    // the query from the address the notifier knows would not be enough.
    nextFailure =
        QStringLiteral("Error opening https://cdn.example/r/1.m4a?X-Amz-Signature=s3cr3t");
    DevLogCapture log;
    player().toggle({QStringLiteral("https://cdn.example/r/1.m4a?X-Amz-Signature=s3cr3t")});
    const QString logged = log.lines.join('\n');
    EXPECT_TRUE(logged.contains(QStringLiteral("Error opening https://cdn.example/r/1.m4a")));
    EXPECT_FALSE(logged.contains(QStringLiteral("s3cr3t")));

    struct Case {
        QString error;
        QString logged;
    };
    // The cut runs from the first ? or # of an address to the next space or quote, so the closing
    // quote and "failed (403)" survive. Each address in a message is handled, and a ? or # outside
    // an address is left alone.
    const std::vector<Case> cases{
        {QStringLiteral("open https://cdn.example/1.m4a?sig=abc#t=3 failed (403)"),
         QStringLiteral("open https://cdn.example/1.m4a failed (403)")},
        {QStringLiteral("\"http://h/a?b=c\" then https://x.example/p#frag"),
         QStringLiteral("\"http://h/a\" then https://x.example/p")},
        {QStringLiteral("no address? here#"), QStringLiteral("no address? here#")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withoutAddressSecrets(c.error), c.logged) << c.error.toStdString();
    }
}

// The plug-in gateway over a scripted platform player.
class ScriptedMediaBackend final : public MediaBackend {
public:
    explicit ScriptedMediaBackend(VirtualTimeSource& time) : time_(time) {}
    // Ownership goes to the caller; last is only a borrowed pointer to the newest player, null
    // until one is made and valid only while its owner keeps it.
    std::unique_ptr<AudioGateway> createAudioGateway() override {
        ++players;
        auto player = std::make_unique<FakeAudioGateway>(time_);
        last = player.get();
        return player;
    }
    // Null for both of these: the gateway under test takes its player from createAudioGateway,
    // which is where players are counted.
    std::unique_ptr<AudioRecorderGateway> createAudioRecorderGateway() override { return {}; }
    std::unique_ptr<AudioPlayerGateway> createAudioPlayerGateway() override { return {}; }
    bool hasAudioOutput() override { return audioOutput; }
    // Drops the sound and never calls the callback.
    void playSound(const QString&, std::function<void(QString)>) override {}

    bool audioOutput = true;
    int players = 0;
    FakeAudioGateway* last = nullptr;

private:
    VirtualTimeSource& time_;
};

TEST(PluginMeetingMinuteAudioGatewayTest, PlaysOnlyHttpAndHttpsAddressesAsNetworkSources) {
    struct Case {
        const char* url;
        bool playable;
    };
    // The scheme is matched without regard to case, and a host is required as well: three slashes
    // after https leave the host empty, so that address is refused despite its scheme. A bare path
    // and an empty string have no scheme at all.
    const Case cases[] = {
        {"https://rec.example/a.m4a?sig=1", true},
        {"HTTP://rec.example/a.m4a", true},
        {"file:///etc/passwd", false},
        {"ftp://rec.example/a.m4a", false},
        {"/local/path.m4a", false},
        {"https:///nohost", false},
        {"", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PluginMeetingMinuteAudioGateway::isPlayableAddress(QString::fromLatin1(c.url)),
                  c.playable)
            << c.url;
    }

    VirtualTimeSource time;
    ScriptedMediaBackend backend(time);
    {
        PluginMeetingMinuteAudioGateway gateway([&] { return &backend; });
        bool failed = false;
        try {
            // playUrl reports the refusal through its task, and runTask rethrows it here.
            runTask(gateway.playUrl(QStringLiteral("file:///etc/passwd")), 1000);
        } catch (const std::exception&) {
            failed = true;
        }
        EXPECT_TRUE(failed);
        // Refused before any player was made.
        EXPECT_EQ(backend.players, 0);
    }
    PluginMeetingMinuteAudioGateway gateway([&] { return &backend; });
    QList<bool> playing;
    QObject::connect(&gateway, &MeetingMinuteAudioGateway::playingChanged,
                     [&](bool on) { playing.push_back(on); });
    // The task runs up to its first suspension at once, so the player already exists on the next
    // line. The fake's load then waits on the virtual clock; runTask has no access to that clock,
    // so the advance must come first.
    QCoro::Task<void> starting = gateway.playUrl(QStringLiteral("https://rec.example/a.m4a"));
    ASSERT_EQ(backend.players, 1);
    time.advance(backend.last->loadMs);
    runTask(std::move(starting), 1000);
    // Compares the whole call list: the source is set before playback begins, and nothing else is
    // asked of the player.
    EXPECT_EQ(backend.last->calls, (QStringList{QStringLiteral("setUrl https://rec.example/a.m4a"),
                                                QStringLiteral("resume")}));
    emit backend.last->playingChanged(true);
    // Exactly one entry also shows that playUrl did not announce playing on its own; the signal
    // came from the player.
    EXPECT_EQ(playing, QList<bool>{true});
    runTask(gateway.dispose(), 1000);
    EXPECT_TRUE(backend.last->disposed);
}

TEST(PluginMeetingMinuteAudioGatewayTest, WithoutAMediaPlugInTheStartFails) {
    // A factory that returns null stands for a missing plug-in. The message is checked too, so an
    // unrelated exception does not count as a pass.
    PluginMeetingMinuteAudioGateway gateway([]() -> MediaBackend* { return nullptr; });
    bool failed = false;
    try {
        runTask(gateway.playUrl(QStringLiteral("https://rec.example/a.m4a")), 1000);
    } catch (const std::exception& e) {
        failed = QString::fromUtf8(e.what()).contains(QStringLiteral("unsupported format"));
    }
    EXPECT_TRUE(failed);
}

TEST(PluginMeetingMinuteAudioGatewayTest, APlayerErrorAfterTheStartIsPassedOn) {
    VirtualTimeSource time;
    ScriptedMediaBackend backend(time);
    PluginMeetingMinuteAudioGateway gateway([&] { return &backend; });
    QStringList reasons;
    QObject::connect(&gateway, &MeetingMinuteAudioGateway::failed,
                     [&](const QString& reason) { reasons.append(reason); });
    QCoro::Task<void> starting = gateway.playUrl(QStringLiteral("https://rec.example/a.m4a"));
    time.advance(backend.last->loadMs);
    runTask(std::move(starting), 1000);
    // The start task has finished by now and can no longer carry an error, so the signal is the
    // only way left. One entry in the list means it is passed on once.
    emit backend.last->failed(QStringLiteral("network error"));
    EXPECT_EQ(reasons, QStringList{QStringLiteral("network error")});
}

TEST(AudioPlayerCardFormatTest, PositionAndProgressFollowTheStoredLength) {
    struct Case {
        std::chrono::milliseconds position;
        std::chrono::seconds stored;
        const char* shown;
        double fraction;
    };
    // Minutes wrap at the hour: 3903 s is 1 h 5 min 3 s and shows as 05:03. Seconds are cut, not
    // rounded, so 59999 ms gives 00:59. A stored length of zero gives fraction 0 instead of a
    // division by zero, and 200 s of 100 s is held at 1.0 while the text still reads 03:20.
    const Case cases[] = {
        {0ms, 3903s, "00:00", 0.0},          {3903000ms, 3903s, "05:03", 1.0},
        {59999ms, 120s, "00:59", 0.4999916}, {125000ms, 0s, "02:05", 0.0},
        {200000ms, 100s, "03:20", 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeetingMinuteAudioPlayer::minutesSeconds(c.position), QLatin1String(c.shown));
        EXPECT_NEAR(MeetingMinuteAudioPlayer::progressFraction(c.position, c.stored), c.fraction,
                    1e-6);
    }
}

// Same fixture under its own suite name: the card is built on the fixture's container, so gateway
// signals reach it through the shared notifier.
class AudioPlayerCardTest : public AudioPlayerTest {};

TEST_F(AudioPlayerCardTest, TheCardShowsLengthPositionLoadingAndOneToastPerFailure) {
    MeetingMinuteAudioPlayer card(*container, kPlayerMinute, threeSegments, 3903s);
    card.resize(420, 140);
    card.show();
    EXPECT_EQ(card.captionLabel()->text(), QStringLiteral("Voice Recording"));
    // The length label includes hours, unlike the position label, which shows the same 3903 s as
    // 05:03 further down.
    EXPECT_EQ(card.lengthLabel()->text(), QStringLiteral("01:05:03"));
    EXPECT_EQ(card.positionLabel()->text(), QStringLiteral("00:00"));
    ASSERT_TRUE(card.playButton()->canPress());

    card.playButton()->click();
    EXPECT_TRUE(card.playButton()->isLoading());
    EXPECT_FALSE(card.showsPause());
    emit gateway(0).playingChanged(true);
    EXPECT_FALSE(card.playButton()->isLoading());
    EXPECT_TRUE(card.showsPause());
    emit gateway(0).positionChanged(3903000);
    EXPECT_EQ(card.positionLabel()->text(), QStringLiteral("05:03"));
    EXPECT_DOUBLE_EQ(card.scrubBar()->fraction(), 1.0);
    // At fraction 1.0 the thumb's left edge lies 10 short of the bar's width, not at the width
    // itself.
    EXPECT_EQ(card.scrubBar()->thumbLeft(), card.scrubBar()->width() - 10);

    // The next segment never starts: one failure, one toast.
    starts = {ScriptedSegmentGateway::Start::hang};
    emit gateway(0).completed();
    time.advance(MeetingMinuteAudioPlayerNotifier::loadTimeoutMs);
    EXPECT_EQ(toasts.texts(ToastKind::error),
              QStringList{QStringLiteral("Failed to play recording")});
    EXPECT_EQ(card.positionLabel()->text(), QStringLiteral("00:00"));
    EXPECT_FALSE(card.showsPause());
    // The predicate never holds, so this simply pumps events for about 30 ms and the result is of
    // no interest. It gives the hung start's late exception and other queued work a chance to
    // raise a second toast.
    spinAudioUntil([] { return false; }, 30);
    EXPECT_EQ(toasts.texts(ToastKind::error).size(), 1);
}

TEST_F(AudioPlayerCardTest, NoSegmentsDisableThePlayButtonAndAZeroLengthKeepsTheBarAtTheStart) {
    // Uses its own key, so this card's notifier is separate from the one the fixture listens to.
    MeetingMinuteAudioPlayer silent(*container, QStringLiteral("m-silent"), {}, 10s);
    EXPECT_FALSE(silent.playButton()->canPress());

    MeetingMinuteAudioPlayer card(*container, kPlayerMinute, threeSegments, 0s);
    card.resize(420, 140);
    card.playButton()->click();
    emit gateway(0).playingChanged(true);
    // Without a stored length the position text still advances, but there is nothing to measure
    // progress against, so the bar stays at 0.
    emit gateway(0).positionChanged(42000);
    EXPECT_EQ(card.positionLabel()->text(), QStringLiteral("00:42"));
    EXPECT_DOUBLE_EQ(card.scrubBar()->fraction(), 0.0);
    EXPECT_EQ(card.lengthLabel()->text(), QStringLiteral("00:00:00"));
}

} // namespace

namespace {

// Longer than a toast stays and than its repeat window.
constexpr std::int64_t kToastsGoneMs = 60'000;

// A player error while the recording loads, plays or is paused ends it like a failed start:
// not playing, position zero, the player released and one toast; after the end it is ignored.
TEST_F(AudioPlayerCardTest, APlayerErrorAtAnyTimeStopsTheCardWithTheError) {
    enum class When { loading, playing, paused, ended };
    struct Case {
        const char* what;
        When when;
        bool fails;
    };
    // The ended case comes last and adds no failure, so the running count goes 1, 2, 3 and then
    // stays at 3.
    const Case cases[] = {
        {"while loading", When::loading, true},
        {"while playing", When::playing, true},
        {"while paused", When::paused, true},
        {"after the last segment", When::ended, false},
    };
    // With a single segment, completed() ends the whole recording and leads to idle instead of
    // loading another segment.
    const QStringList oneSegment{threeSegments[0]};
    // Runs across all cases, because they share one notifier and one toast recorder: both errorGen
    // and the recorded toasts accumulate from case to case.
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous toast gone and past its repeat window, so each failure shows its own.
        QCoreApplication::processEvents();
        time.advance(kToastsGoneMs);
        // A new card each round, destroyed at the end of it, so only one card at a time listens
        // and each failure yields one toast.
        MeetingMinuteAudioPlayer card(*container, kPlayerMinute, oneSegment, 60s);
        card.resize(420, 140);
        card.show();
        card.playButton()->click();
        // Each click starts a new gateway, so the newest one belongs to this case. The reference
        // is to the gateway itself, not to the vector slot, and stays valid when the vector grows.
        ScriptedSegmentGateway& playing = *gateways.back();
        if (c.when != When::loading) {
            emit playing.playingChanged(true);
            emit playing.positionChanged(12000);
            ASSERT_TRUE(card.showsPause());
        }
        if (c.when == When::paused) {
            card.playButton()->click();
            ASSERT_EQ(state().status, MeetingMinuteAudioStatus::paused);
        }
        if (c.when == When::ended) {
            emit playing.completed();
            ASSERT_EQ(state().status, MeetingMinuteAudioStatus::idle);
        }
        // Taken just before the error, so the check below measures the release caused by the error
        // itself.
        const int disposalsBefore = playing.disposals;

        emit playing.failed(QStringLiteral("network error"));

        failures += c.fails ? 1 : 0;
        const MeetingMinuteAudioStatus expected =
            c.fails ? MeetingMinuteAudioStatus::error : MeetingMinuteAudioStatus::idle;
        EXPECT_EQ(state().status, expected);
        EXPECT_EQ(state().errorGen, failures);
        EXPECT_FALSE(card.showsPause());
        EXPECT_FALSE(card.playButton()->isLoading());
        EXPECT_EQ(card.positionLabel()->text(), QStringLiteral("00:00"));
        EXPECT_EQ(toasts.texts(ToastKind::error).size(), failures);
        if (c.fails) {
            // value() returns an empty string for an index out of range, so a missing toast shows
            // up as a failed comparison, not a crash.
            EXPECT_EQ(toasts.texts(ToastKind::error).value(failures - 1).toStdString(),
                      "Failed to play recording");
            EXPECT_EQ(playing.disposals, disposalsBefore + 1) << "nothing plays on";
            EXPECT_FALSE(player().hasGateway());
        }
        // Late events of the failed player change nothing.
        emit playing.playingChanged(true);
        EXPECT_EQ(state().status, expected);
    }
}

// Without a device to play sound on, the start fails and the card says so at once, instead
// of "playing" in silence.
TEST(AudioPlayerNoOutputTest, WithoutASoundDeviceTheCardShowsTheFailureAtOnce) {
    VirtualTimeSource time;
    RecordingToasts toasts;
    AppToast::setOverlayService(&toasts);
    AppToast::setTimeSource(&time);
    ScriptedMediaBackend backend(time);
    // Set before the click, so the start itself meets the missing device.
    backend.audioOutput = false;
    {
        ProviderContainer container(
            std::vector<ProviderOverride>{
                meetingMinuteAudioGatewayFactoryProvider.overrideWithValue(
                    MeetingMinuteAudioGatewayFactory([&] {
                        // The real plug-in gateway is used here, so the failure has to travel from
                        // backend to gateway to notifier to card.
                        return std::make_shared<PluginMeetingMinuteAudioGateway>(
                            [&] { return &backend; });
                    }))},
            &time);
        MeetingMinuteAudioPlayer card(container, kPlayerMinute,
                                      {QStringLiteral("https://rec.example/1.m4a")}, 60s);
        card.show();
        card.playButton()->click();
        // A player is made even without a sound device, so last is set by the click. Its load has
        // to finish on the virtual clock before the start can go on to its failure.
        time.advance(backend.last->loadMs);
        // Held by reference so that the lambda below sees the status change as events are
        // processed.
        const auto& state = container.read(meetingMinuteAudioPlayerProvider(kPlayerMinute)).state();
        ASSERT_TRUE(
            spinAudioUntil([&] { return state.status != MeetingMinuteAudioStatus::loading; }));
        EXPECT_EQ(state.status, MeetingMinuteAudioStatus::error);
        EXPECT_EQ(state.errorGen, 1);
        EXPECT_FALSE(card.showsPause());
        EXPECT_FALSE(card.playButton()->isLoading());
        EXPECT_EQ(toasts.texts(ToastKind::error).join('|').toStdString(),
                  "Failed to play recording");
        // The start must fail before playback is requested; otherwise the card could briefly show
        // a recording that plays without sound.
        EXPECT_FALSE(backend.last->calls.contains(QStringLiteral("resume"))) << "never started";
        // The container is disposed while the backend, clock and toast service are all still in
        // place; AppToast lets go of the locals only after this scope has closed.
        container.dispose();
    }
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
}

} // namespace

#include "meeting_minute_audio_player_test.moc"

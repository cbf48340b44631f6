/*
 * Drives the audio player notifier through taps and checks the clip views it publishes and the
 * gateway calls it makes. A tap goes through toggle to the fake gateway, whose load stays pending
 * until the virtual clock is advanced; the notifier then resumes playback and asks for the length.
 * Player events are sent by hand through the fake. Checks made between a tap and advance()
 * therefore see the loading state, and those after it see the outcome.
 */
#include "dev_log_capture.h"
#include "fake_audio_gateway.h"

#include "core/audio/audio_playback_failure_message.h"
#include "core/audio/audio_player_notifier.h"
#include "l10n/app_localizations.h"

#include "framework/state/provider_container.h"

#include <gtest/gtest.h>

using std::chrono::milliseconds;

namespace {

// One remote and one local clip, so that both load paths are used: the address goes to setUrl and
// the file path to setFilePath.
const AudioClip kVoice{QStringLiteral("att-1"), QStringLiteral("https://files/voice.m4a")};
const AudioClip kMemo{QStringLiteral("att-2"), QStringLiteral("/home/me/memo.m4a")};

class AudioPlayerTest : public ::testing::Test {
protected:
    AudioPlayerTest() {
        // Shared between the fixture and the notifier, so a test can still inspect the fake and
        // send events after the container is gone.
        gateway = std::make_shared<FakeAudioGateway>(time);
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{audioPlayerProvider.overrideWith(
                [this] { return std::make_unique<AudioPlayerNotifier>(gateway); })},
            &time);
    }

    AudioPlayerNotifier& player() { return container->read(audioPlayerProvider); }
    AudioClipView view(const AudioClip& clip) { return player().state().viewFor(clip.id); }
    // Taps the clip; its load finishes after `advance()`.
    void tap(const AudioClip& clip) { player().toggle(clip); }
    // Moves the clock by exactly one load time, which finishes every load already started; no real
    // time is spent waiting.
    void advance() { time.advance(gateway->loadMs); }

    // The order of these members matters. They are destroyed in reverse, so the container and its
    // notifier go first, then the gateway, and the clock that both refer to goes last.
    VirtualTimeSource time;
    std::shared_ptr<FakeAudioGateway> gateway;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

TEST_F(AudioPlayerTest, TappingAnotherClipStopsTheFirstAndKeepsItsLength) {
    tap(kVoice);
    EXPECT_TRUE(view(kVoice).isLoading);
    advance();
    gateway->learnedLength(5000);
    gateway->playedTo(1200);
    EXPECT_TRUE(view(kVoice).isPlaying);
    EXPECT_EQ(view(kVoice).position, milliseconds{1200});
    gateway->calls.clear();

    tap(kMemo);
    // Members not named here keep their defaults, so this also requires that the first clip is
    // inactive, not playing and back at position zero.
    EXPECT_EQ(view(kVoice), (AudioClipView{.duration = milliseconds{5000}}));
    EXPECT_TRUE(view(kMemo).isLoading);
    EXPECT_EQ(gateway->calls, (QStringList{"stop", "setFilePath /home/me/memo.m4a"}));

    // Position events of the stopped clip's last moments do not reach the loading one.
    gateway->playedTo(1300);
    EXPECT_EQ(view(kMemo).position, milliseconds{0});
    advance();
    EXPECT_TRUE(view(kMemo).isPlaying);
    // Skips the two calls checked above. Playback starts before the length is asked for.
    EXPECT_EQ(gateway->calls.mid(2), (QStringList{"resume", "duration"}));
}

TEST_F(AudioPlayerTest, TappingALoadingClipAgainDoesNothing) {
    tap(kVoice);
    tap(kVoice);
    advance();
    // Load entries carry their address, so they are found by substring, while "resume" is counted
    // as a whole entry.
    EXPECT_EQ(gateway->calls.filter("setUrl").size(), 1);
    EXPECT_EQ(gateway->calls.count("resume"), 1);
}

TEST_F(AudioPlayerTest, TapsPauseAndResumeThePlayingClip) {
    tap(kVoice);
    advance();
    tap(kVoice);
    EXPECT_EQ(player().state().status, AudioPlaybackStatus::paused);
    EXPECT_FALSE(view(kVoice).isPlaying);
    tap(kVoice);
    EXPECT_TRUE(view(kVoice).isPlaying);
    // Pausing and resuming must not load the clip again, which would put other calls at the end of
    // the list.
    EXPECT_EQ(gateway->calls.mid(gateway->calls.size() - 2), (QStringList{"pause", "resume"}));
}

TEST_F(AudioPlayerTest, AFinishedClipStaysActiveWithItsLengthAndStartsAgainFromTheBeginning) {
    // This time the length comes from the notifier's duration query after resume, not from an
    // event.
    gateway->length = milliseconds{4000};
    tap(kMemo);
    advance();
    gateway->playedTo(3900);
    gateway->playedToTheEnd();

    EXPECT_EQ(player().state().activeClipId, kMemo.id);
    EXPECT_EQ(player().state().status, AudioPlaybackStatus::idle);
    EXPECT_EQ(view(kMemo), (AudioClipView{.duration = milliseconds{4000}, .isActive = true}));

    gateway->calls.clear();
    tap(kMemo);
    EXPECT_TRUE(view(kMemo).isLoading);
    EXPECT_EQ(view(kMemo).duration, milliseconds{4000});
    advance();
    // A finished clip is idle, not paused, so the tap goes through the whole start again instead
    // of a bare resume.
    EXPECT_EQ(gateway->calls,
              (QStringList{"stop", "setFilePath /home/me/memo.m4a", "resume", "duration"}));
}

// Both loads start at the same virtual moment and finish in the same advance. The first start has
// to notice that another clip took over, or there would be two resumes.
TEST_F(AudioPlayerTest, AQuickSecondTapWinsOverTheFirstStart) {
    tap(kVoice);
    tap(kMemo);
    advance();

    EXPECT_EQ(player().state().activeClipId, kMemo.id);
    EXPECT_TRUE(view(kMemo).isPlaying);
    EXPECT_EQ(gateway->calls.count("resume"), 1);
}

TEST_F(AudioPlayerTest, AFailedLoadLeavesTheClipActiveWithItsClassifiedFailure) {
    const AppLocalizationsEn english;
    const struct {
        const char* error;
        QString text;
    } cases[] = {
        {"NSURLErrorDomain -1001 request timed out", "Timed out. Tap to retry."},
        {"PlatformException(source error)", "Network error. Tap to retry."},
        {"HTTP 404", "Audio file not found."},
        {"unsupported format", "Format not supported."},
        {"something odd", "Unable to play. Tap to retry."},
    };
    for (const auto& c : cases) {
        // Set before the tap, because the fake copies the text when a load begins. From the second
        // row on, the tap is also a retry of a failed clip.
        gateway->loadFailure = c.error;
        // A new capture for each row, so a line logged for an earlier row cannot satisfy the
        // check.
        DevLogCapture log;
        tap(kVoice);
        advance();
        const AudioClipView shown = view(kVoice);
        ASSERT_TRUE(shown.failure.has_value()) << c.error;
        EXPECT_TRUE(shown.isActive);
        EXPECT_FALSE(shown.isLoading);
        EXPECT_EQ(AudioPlaybackFailureMessage::localizedMessage(*shown.failure, english), c.text)
            << c.error;
        EXPECT_TRUE(log.lines.contains(QStringLiteral("AudioPlayerNotifier: playback failed for "
                                                      "clip att-1: ") +
                                       c.error));
    }
    // Tapping again retries and clears the failure.
    gateway->loadFailure.clear();
    tap(kVoice);
    // Checked before advance(): the old failure disappears when the retry starts, not when it
    // succeeds.
    EXPECT_FALSE(view(kVoice).failure.has_value());
    advance();
    EXPECT_TRUE(view(kVoice).isPlaying);
}

TEST_F(AudioPlayerTest, StopIfActiveStopsOnlyWhenTheActiveClipIsListed) {
    tap(kVoice);
    advance();

    runTask(player().stopIfActive({kMemo.id}));
    EXPECT_TRUE(view(kVoice).isPlaying);

    runTask(player().stopIfActive({kMemo.id, kVoice.id}));
    // Unlike a clip that played to its end, a stopped one is no longer the active clip.
    EXPECT_EQ(player().state().activeClipId, std::nullopt);
    EXPECT_EQ(player().state().status, AudioPlaybackStatus::idle);
    EXPECT_EQ(gateway->calls.last(), "stop");
}

TEST_F(AudioPlayerTest, ASessionResetDuringALoadDisposesThePlayerAndEndsTheStartQuietly) {
    tap(kVoice);
    // Destroys the container while the load is suspended. From here on player() and view() must
    // not be called, as they go through it.
    container.reset();
    EXPECT_TRUE(gateway->disposed);

    // Lets the suspended load finish with its notifier gone; neither this nor the late events may
    // lead to playback.
    advance();
    gateway->playedTo(100);
    gateway->playedToTheEnd();
    EXPECT_FALSE(gateway->calls.contains("resume"));
}

TEST_F(AudioPlayerTest, AnErrorWhilePlayingStopsTheClipWithItsFailure) {
    tap(kVoice);
    advance();
    ASSERT_TRUE(view(kVoice).isPlaying);

    // The failure arrives as a player event here, not as an exception from a load, yet it must be
    // classified the same way.
    gateway->stoppedOnError(QStringLiteral("HTTP 404"));
    const AudioClipView shown = view(kVoice);
    EXPECT_FALSE(shown.isPlaying);
    ASSERT_TRUE(shown.failure.has_value());
    EXPECT_EQ(AudioPlaybackFailureMessage::localizedMessage(*shown.failure, AppLocalizationsEn()),
              "Audio file not found.");

    // A tap after it plays the clip again.
    tap(kVoice);
    advance();
    EXPECT_TRUE(view(kVoice).isPlaying);
    EXPECT_FALSE(view(kVoice).failure.has_value());
}

// The viewer's player state over a fake player, the failure rule, and which attachment
// sources may reach a player.
#include "features/attachment/domain/entities/attachment.h"
#include "features/document/data/video/player_failure.h"
#include "features/document/presentation/providers/video_playback_notifier.h"
#include "features/document/presentation/video_poster_providers.h"
#include "shared/env.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include "dev_log_capture.h"
#include "fake_video_player.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

VideoPlayerLogEntry entry(const char* prefix, const char* level, const char* text) {
    return {QString::fromLatin1(prefix), QString::fromLatin1(level), QString::fromLatin1(text)};
}

// Supplies the container with fake players and keeps a handle on each. The factory captures this,
// so a harness must be declared before the container that uses it and so outlive it. The QPointers
// turn null when a player is destroyed, while the shared record stays readable.
struct PlayerHarness {
    std::shared_ptr<FakePlayerRecord> record = std::make_shared<FakePlayerRecord>();
    QList<QPointer<FakeVideoPlayer>> players;
    bool refuseOpen = false;

    VideoPlayerFactory factory() {
        return [this](const VideoPlayerConfig& config) {
            auto player = std::make_unique<FakeVideoPlayer>(record, config);
            // Copied once, when the player is made. Changing the harness flag later does not reach
            // players that already exist; a test must set it on the player.
            player->refuseOpen = refuseOpen;
            players.append(player.get());
            return player;
        };
    }
};

// Only the start is compared, so a line may go on with details the test does not fix, such as the
// text of an exception.
bool anyLineStartsWith(const QStringList& lines, const QString& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.startsWith(start); });
}

} // namespace

// The table fixes the rule by prefix: file, stream and cplayer entries are fatal even after
// playback started, ffmpeg ones only when the text begins with "tcp:", and vd and ad ones only
// before the start. Other prefixes are not fatal, even at the level "fatal".
TEST(IsFatalPlayerLog, JudgesByPrefixAndWhetherPlaybackStarted) {
    const struct {
        VideoPlayerLogEntry entry;
        bool started;
        bool fatal;
    } cases[] = {
        {entry("file", "error", "Cannot open file"), false, true},
        {entry("file", "error", "Cannot open file"), true, true},
        {entry("stream", "error", "Failed to open"), true, true},
        {entry("cplayer", "error", "Errors when loading file"), true, true},
        {entry("ffmpeg", "error", "tcp: Connection refused"), true, true},
        {entry("ffmpeg", "error", "http: HTTP error 404"), false, false},
        {entry("ffmpeg", "error", "a tcp: later in the text"), false, false},
        {entry("vd", "error", "Error while decoding frame"), false, true},
        {entry("vd", "error", "Error while decoding frame"), true, false},
        {entry("ad", "error", "Error decoding audio"), false, true},
        {entry("ad", "error", "Error decoding audio"), true, false},
        {entry("vo", "error", "anything"), false, false},
        {entry("", "fatal", "anything"), false, false},
        // The rule does not look at the level; callers filter first.
        {entry("file", "info", "Opening"), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isFatalPlayerLog(c.entry, c.started), c.fatal)
            << c.entry.prefix.toStdString() << " / " << c.entry.text.toStdString()
            << " started=" << c.started;
    }
}

TEST(PlayerFailure, FailsAtTheFirstFatalErrorEntryAndNamesIt) {
    auto record = std::make_shared<FakePlayerRecord>();
    FakeVideoPlayer player(record, {});
    // The task must be listening before the first entry is emitted, since a signal is not kept for
    // later listeners. The player is declared first because the task holds a bare pointer to it.
    TaskResult<void> failure(playerFailure(&player));
    emit player.logged(entry("file", "info", "Opening"));      // not an error level
    emit player.logged(entry("ffmpeg", "error", "http: 404")); // not fatal
    EXPECT_FALSE(failure.isDone());
    // A decoder error is fatal here because the player has not reported playing.
    emit player.logged(entry("vd", "error", "bad frame"));
    ASSERT_TRUE(failure.isDone());
    try {
        // Rethrows what ended the task; a task that ended normally would reach the next line and
        // fail the test.
        failure.get();
        ADD_FAILURE() << "no failure";
    } catch (const PlayerFailureException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("vd: bad frame"));
        EXPECT_EQ(e.toString(), QStringLiteral("PlayerFailureException(vd: bad frame)"));
    }
}

TEST(VideoPlayback, ErrorEntriesFailOrOnlyLogByTheRule) {
    // The rows join two checks, the level first and the prefix rule second. The file entry at info
    // would be fatal by prefix alone, yet it is dropped by its level without a log line. The
    // ffmpeg entry passes the level check but not the prefix rule, so it is logged as recoverable
    // and the state does not fail.
    const struct {
        const char* name;
        VideoPlayerLogEntry entry;
        bool playingFirst;
        bool failed;
        const char* logStart; // null: nothing logged
    } cases[] = {
        {"file at info changes nothing", entry("file", "info", "x"), false, false, nullptr},
        {"file at error fails", entry("file", "error", "x"), false, true,
         "VideoPlaybackNotifier: playback failed for /v/clip.mp4 — file: x"},
        {"decoder before the first play fails", entry("vd", "error", "bad"), false, true,
         "VideoPlaybackNotifier: playback failed for /v/clip.mp4 — vd: bad"},
        {"decoder after playing only logs", entry("vd", "error", "bad"), true, false,
         "VideoPlaybackNotifier: recoverable player error for /v/clip.mp4 — vd: bad"},
        {"ffmpeg other than tcp only logs", entry("ffmpeg", "fatal", "http: 500"), false, false,
         "VideoPlaybackNotifier: recoverable player error for /v/clip.mp4 — ffmpeg: http: 500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is built anew for each row, so a started mark or a failure cannot carry over
        // to the next one.
        PlayerHarness harness;
        VirtualTimeSource time;
        ProviderContainer container(
            {videoPlayerFactoryProvider.overrideWithValue(harness.factory())}, &time);
        QObject viewer;
        // Listening is what creates the notifier, which makes its player and opens the source
        // before this call returns. The viewer also keeps the notifier alive for the rest of the
        // row.
        container.listen(videoPlaybackProvider(QStringLiteral("/v/clip.mp4")), &viewer,
                         [](const VideoPlaybackState&) {});
        ASSERT_EQ(harness.players.size(), 1);
        FakeVideoPlayer* player = harness.players[0];
        EXPECT_EQ(harness.record->opened, QStringList{QStringLiteral("/v/clip.mp4")});
        // Begins only after the open, so the row that expects no log sees nothing but what its own
        // entry causes.
        DevLogCapture log;
        if (c.playingFirst) {
            // Playing and then stopping tells "has ever started" apart from "is playing now": the
            // decoder error that follows must still count as recoverable.
            emit player->playingChanged(true);
            emit player->playingChanged(false); // the started mark stays
        }
        emit player->logged(c.entry);
        const VideoPlaybackState& state =
            container.read(videoPlaybackProvider(QStringLiteral("/v/clip.mp4"))).state();
        EXPECT_EQ(state.failed, c.failed);
        // The state keeps its player even after a failure, which is what lets a retry open the
        // source again without making a new one.
        EXPECT_EQ(state.player, player);
        if (c.logStart) {
            EXPECT_TRUE(anyLineStartsWith(log.lines, QString::fromUtf8(c.logStart)))
                << log.lines.join('\n').toStdString();
        } else {
            EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
        }
    }
}

TEST(VideoPlayback, RetryReopensTheSamePlayerAndClosingDisposesIt) {
    PlayerHarness harness;
    // Must be set before the listen below, because the player is made and opened there.
    harness.refuseOpen = true;
    VirtualTimeSource time;
    ProviderContainer container({videoPlayerFactoryProvider.overrideWithValue(harness.factory())},
                                &time);
    const QString source = QStringLiteral("https://cdn.example/v/clip.mp4?sig=secret");
    DevLogCapture log;
    auto viewer = std::make_unique<QObject>();
    QList<bool> failedStates;
    // The last argument asks for a call with the current state at once, so the list begins with
    // the failed open and not with the retry.
    container.listen(
        videoPlaybackProvider(source), viewer.get(),
        [&](const VideoPlaybackState& state) { failedStates.append(state.failed); }, true);
    auto& playback = container.read(videoPlaybackProvider(source));
    EXPECT_TRUE(playback.state().failed);
    EXPECT_TRUE(anyLineStartsWith(
        log.lines,
        QStringLiteral("VideoPlaybackNotifier: open failed for https://cdn.example/v/clip.mp4")));
    // The query of a web address can carry a signature, so the log may name the address only up to
    // the question mark.
    EXPECT_FALSE(log.lines.join('\n').contains(QStringLiteral("secret")));

    // Set on the living player and not on the harness, since the retry uses this same player:
    // created stays 1 while opened grows to two entries.
    harness.players[0]->refuseOpen = false;
    playback.retry();
    EXPECT_FALSE(playback.state().failed);
    EXPECT_EQ(harness.record->created, 1);
    EXPECT_EQ(harness.record->opened, (QStringList{source, source}));
    EXPECT_EQ(failedStates, (QList<bool>{true, false}));

    // Destroying the viewer ends the last listen. The clean-up is put off to the time source, so
    // advancing by 0 ms is needed to run it; after that the player has been both disposed and
    // destroyed.
    viewer.reset();
    time.advance(0);
    EXPECT_EQ(harness.record->disposed, 1);
    EXPECT_EQ(harness.record->alive, 0);
}

TEST(VideoSource, OnlyTheOwnLocalPathOrAWebAddressReachesAPlayer) {
    Env::setOverrideForTesting(QStringLiteral("CONTENT_HOST"), QString());
    const struct {
        const char* fileUrl;
        std::optional<QString> localPath;
        const char* contentHost;
        QString source;
    } cases[] = {
        {"https://cdn.example/a.mp4", std::nullopt, "",
         QStringLiteral("https://cdn.example/a.mp4")},
        {"http://cdn.example/a.mp4?x=1", std::nullopt, "",
         QStringLiteral("http://cdn.example/a.mp4?x=1")},
        {"https://cdn.example/a.mp4", QStringLiteral("/home/me/sending.mp4"), "",
         QStringLiteral("/home/me/sending.mp4")},
        {"uploads/a.mp4", std::nullopt, "files.example",
         QStringLiteral("https://files.example/tolvik-ai-chat/uploads/a.mp4")},
        {"uploads/a.mp4", std::nullopt, "", QString()},
        {"/etc/hostname", std::nullopt, "", QString()},
        {"file:///etc/hostname", std::nullopt, "", QString()},
        {"file:///etc/hostname", std::nullopt, "files.example", QString()},
        {"FILE:/etc/hostname", std::nullopt, "files.example", QString()},
        {"lavfi://testsrc", std::nullopt, "files.example", QString()},
        {"av://v4l2:/dev/video0", std::nullopt, "files.example", QString()},
        {"https://", std::nullopt, "", QString()},
        {"", std::nullopt, "files.example", QString()},
    };
    for (const auto& c : cases) {
        // The override is shared by the whole process, so each row sets its own host instead of
        // inheriting that of the row before.
        Env::setOverrideForTesting(QStringLiteral("CONTENT_HOST"),
                                   QString::fromLatin1(c.contentHost));
        Attachment attachment;
        attachment.fileUrl = QString::fromLatin1(c.fileUrl);
        attachment.localPath = c.localPath;
        EXPECT_EQ(videoSourceOf(attachment), c.source) << c.fileUrl << " host " << c.contentHost;
    }
    // Later tests would otherwise see the last row's host. The loop uses EXPECT and not ASSERT, so
    // a failing row cannot skip this line.
    Env::clearOverridesForTesting();
}

TEST(VideoSource, ARefusedSourceFailsWithoutAPlayerAndHasTheEmptyPoster) {
    PlayerHarness harness;
    VirtualTimeSource time;
    ProviderContainer container({videoPlayerFactoryProvider.overrideWithValue(harness.factory())},
                                &time);
    Attachment attachment;
    attachment.fileUrl = QStringLiteral("lavfi://testsrc");
    const QString source = videoSourceOf(attachment);
    QObject viewer;
    container.listen(videoPlaybackProvider(source), &viewer, [](const VideoPlaybackState&) {});
    // The viewer and the poster card ask for the same refused source, so the zero count below
    // covers both ways to a player.
    container.listen(videoPosterProvider(source), &viewer, [](const AsyncValue<VideoPoster>&) {});
    EXPECT_TRUE(container.read(videoPlaybackProvider(source)).state().failed);
    const AsyncValue<VideoPoster>& poster = container.read(videoPosterProvider(source)).state();
    ASSERT_TRUE(poster.hasValue());
    // The poster is a finished value and not an error, the same result that a failed capture
    // gives.
    EXPECT_EQ(poster.value(), VideoPoster{});
    EXPECT_EQ(harness.record->created, 0);
    EXPECT_TRUE(harness.record->opened.isEmpty());
}

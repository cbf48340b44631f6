// The libmpv player plays a real clip, tells a broken one apart, and captures a poster.
#include "features/document/data/video/video_player_loader.h"
#include "features/document/presentation/providers/video_playback_notifier.h"
#include "features/document/presentation/providers/video_poster_cache.h"
#include "features/document/presentation/widgets/video_document_view.h"
#include "l10n/app_localizations_scope.h"

#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/state/provider_container.h"

#include "dev_video.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Returns the path, or an empty string when the file can't be opened or takes fewer bytes than
// given, so callers check for an empty path. The file object closes on return, which flushes the
// bytes before a player opens the path. Empty input gives an empty file and still its path.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

} // namespace

TEST(VideoPlugin, PlaysTheSeededClipAndFailsOnABrokenOne) {
    // Ends the test with the loader's own message when the player can't be loaded, as nothing
    // below could work.
    ASSERT_NE(loadVideoPlayer().entry, nullptr) << loadVideoPlayer().error.toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Width, height and length in seconds; the 4 comes back as the expected duration.
    const QByteArray clip = devTestPatternMp4(320, 180, 4);
    ASSERT_FALSE(clip.isEmpty()) << "the encoder made nothing";
    // An MP4 opens with a four-byte size and then "ftyp", so this passes for one by its first
    // bytes, but the 65536 blanks after them hold no track to play.
    QByteArray broken("....ftypisom");
    broken.append(QByteArray(64 * 1024, ' '));
    const QString clipPath = writeFile(folder, QStringLiteral("site-walk.mp4"), clip);
    const QString brokenPath = writeFile(folder, QStringLiteral("broken.mp4"), broken);
    // mpv's null output, and the frames drawn for the view.
    const struct {
        const char* name;
        const char* output;
        QString path;
        bool plays;
    } cases[] = {
        {"the seeded clip", "null", clipPath, true},
        {"a header padded with blanks", "null", brokenPath, false},
        {"the seeded clip drawn", "libmpv", clipPath, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the provider is first used in this round, since that use creates the player.
        // Each round has a new container and so a player of its own.
        qputenv("VELMORA_VIDEO_OUTPUT", c.output);
        ASSERT_FALSE(c.path.isEmpty());
        ProviderContainer container;
        // Context for the signal connection below: when it is destroyed at the end of the round,
        // Qt drops the connection. It is declared after the container and so goes before it.
        QObject viewer;
        bool played = false;
        bool failed = false;
        // In place before the event loop runs, so an early failure isn't missed. The flag follows
        // the latest state.
        container.listen(
            videoPlaybackProvider(c.path), &viewer,
            [&](const VideoPlaybackState& state) { failed = state.failed; }, true);
        VideoPlaybackNotifier& playback = container.read(videoPlaybackProvider(c.path));
        IVideoPlayer* player = playback.state().player;
        ASSERT_NE(player, nullptr);
        // Unlike the failure flag this one sticks: a clip that started and then stopped still
        // counts as played.
        QObject::connect(player, &IVideoPlayer::playingChanged, &viewer,
                         [&](bool playing) { played = played || playing; });
        // Either outcome ends the wait, so the broken file need not run into the 20 s limit.
        ASSERT_TRUE(QTest::qWaitFor([&] { return played || failed; }, 20000));
        EXPECT_EQ(played, c.plays);
        EXPECT_EQ(failed, !c.plays);
        // The notifier has to agree with what the player's own signal said.
        EXPECT_EQ(playback.hasStarted(), c.plays);
        if (c.plays) {
            const std::optional<std::chrono::microseconds> length = player->duration();
            ASSERT_TRUE(length.has_value());
            // Microseconds to seconds: 4,000,000 becomes 4.0, with 0.2 s of slack for the
            // container's rounding.
            EXPECT_NEAR(double(length->count()) / 1e6, 4.0, 0.2);
        }
    }
}

TEST(VideoPlugin, CapturesAPosterFrameAtTheCardWidth) {
    qputenv("VELMORA_VIDEO_OUTPUT", "libmpv");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Wider than the poster may be, so that scaling is put to the test: 1280 x 720 times 0.75
    // gives the 960 x 540 expected below.
    const QString path =
        writeFile(folder, QStringLiteral("wide.mp4"), devTestPatternMp4(1280, 720, 2));
    ASSERT_FALSE(path.isEmpty());
    VideoPlayerFactory factory = [](const VideoPlayerConfig& config) {
        return createVideoPlayer(config);
    };
    // Real time here, because a real decoder does the work. The task is run to its end with a
    // limit of 20 s.
    std::optional<VideoPoster> poster =
        runTask(captureVideoPoster(factory, RealTimeSource::instance(), path), 20000);
    ASSERT_TRUE(poster.has_value());
    // Picture and length are separate optionals, so each is checked before it is read.
    ASSERT_TRUE(poster->bytes.has_value());
    // Naming the format makes other image data decode to a null image.
    const QImage frame = QImage::fromData(*poster->bytes, "JPG");
    ASSERT_FALSE(frame.isNull());
    // Drawn no wider than a card needs, in the clip's proportions.
    EXPECT_EQ(frame.size(), QSize(960, 540));
    ASSERT_TRUE(poster->duration.has_value());
    EXPECT_NEAR(double(poster->duration->count()) / 1e6, 2.0, 0.2);
}

// The viewer's button follows the player: "Pause" while it plays, "Play" once paused or run
// out; pressed at the end it plays the clip again from its start.
TEST(VideoPlugin, TheViewerPlaysPausesAndPlaysAgainFromTheEnd) {
    // The output that draws frames for the view; the painted-frame count below depends on it.
    qputenv("VELMORA_VIDEO_OUTPUT", "libmpv");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path =
        writeFile(folder, QStringLiteral("site-walk.mp4"), devTestPatternMp4(320, 180, 2));
    ASSERT_FALSE(path.isEmpty());
    ProviderContainer container;
    // Declared after the container, so it is destroyed first and takes the view along while the
    // container still exists.
    QWidget window;
    new AppLocalizationsScope(&window);
    window.resize(640, 480);
    auto* view = new VideoDocumentView(container, path, std::nullopt, &window);
    // The window has no layout, so the view is sized by hand.
    view->resize(window.size());
    window.show();
    ASSERT_NE(view->playButton(), nullptr);
    // Looks at the button's accessible name; the visible text is only printed when a wait fails.
    const auto named = [&](const char* name) {
        return view->playButton()->accessibleName() == QLatin1String(name);
    };
    // Nothing has been pressed yet: the clip starts by itself once opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return named("Pause"); }, 20000))
        << view->playButton()->text().toStdString();
    // Ends at the first painted frame instead of after a fixed delay, as the clip lasts just 2 s
    // and the next press is meant to pause it while it runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->surface()->framesPainted() > 0; }, 10000));
    QTest::mouseClick(view->playButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return named("Play"); }, 10000));
    // Resumes from the pause, so the clip can run out during the next wait.
    QTest::mouseClick(view->playButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return named("Pause"); }, 10000));
    // Left to run out, it stops on its last frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return named("Play"); }, 20000));
    // The clip has run out here, so playing again, and with it "Pause", takes a return to the
    // start.
    QTest::mouseClick(view->playButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return named("Pause"); }, 10000))
        << view->playButton()->text().toStdString();
}

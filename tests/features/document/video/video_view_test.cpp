// The video body over a fake player under the offscreen platform: its controls drive the
// player, its labels follow what the player reports.
#include "common_widget/watermark/tiled_watermark.h"
#include "features/document/presentation/providers/video_playback_notifier.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/video_document_view.h"
#include "l10n/app_localizations_scope.h"

#include "common_widget/common_button.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include "fake_video_player.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Mounts the view under a header in a real window, with a container whose player factory hands out
// fakes. Tests press the view's buttons, then read the newest fake or raise its signals by hand to
// play the player's part.
struct ViewHarness {
    // Shared with every fake the factory makes, so its counts cover all of them.
    std::shared_ptr<FakePlayerRecord> record = std::make_shared<FakePlayerRecord>();
    // Watching pointers only: the factory gives ownership away, and an entry turns null once its
    // player is destroyed.
    QList<QPointer<FakeVideoPlayer>> players;
    // Copied into a fake as the factory makes it, so a later change reaches only players created
    // afterwards.
    bool refuseOpen = false;
    VirtualTimeSource time;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    QWidget* header = nullptr;
    VideoDocumentView* view = nullptr;

    explicit ViewHarness(std::optional<QString> watermark = std::nullopt) {
        // The factory holds the harness by address, so the harness must stay in place while the
        // container lives.
        VideoPlayerFactory factory = [this](const VideoPlayerConfig& config) {
            auto player = std::make_unique<FakeVideoPlayer>(record, config);
            player->refuseOpen = refuseOpen;
            // The sums below rest on these 80 s: 20 s is a quarter of the bar, 60 s three
            // quarters, and the total reads 01:20.
            player->length = 80s;
            // Noted before the return, which moves the player out.
            players.append(player.get());
            return player;
        };
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{videoPlayerFactoryProvider.overrideWithValue(factory)},
            &time);
        window = std::make_unique<QWidget>();
        new AppLocalizationsScope(window.get());
        window->resize(800, 600);
        auto* column = new QVBoxLayout(window.get());
        // Without margins the view can reach the window's full height once the header is hidden,
        // which the full screen test measures.
        column->setContentsMargins(0, 0, 0, 0);
        header = new QLabel(QStringLiteral("clip.mp4"));
        column->addWidget(header);
        view = new VideoDocumentView(*container, QStringLiteral("/v/clip.mp4"), watermark);
        column->addWidget(view, 1);
        window->show();
    }
    // The view works on the container it was given by reference, so the window and its children go
    // first.
    ~ViewHarness() {
        window.reset();
        container.reset();
    }
    // The newest fake, or null when none was made or it is already gone.
    FakeVideoPlayer* player() { return players.isEmpty() ? nullptr : players.back().data(); }
};

} // namespace

TEST(VideoDocumentView, ControlsDriveThePlayerAndFollowItsReports) {
    ViewHarness h;
    ASSERT_NE(h.player(), nullptr);
    ASSERT_NE(h.view->playButton(), nullptr);
    EXPECT_EQ(h.view->errorView(), nullptr);
    // Nothing reported yet: the button offers to play.
    emit h.player()->playingChanged(false);
    EXPECT_EQ(h.view->playButton()->text(), QStringLiteral("Play"));
    // Set by hand so that the press has a state to change.
    h.player()->paused = true;
    QTest::mouseClick(h.view->playButton(), Qt::LeftButton);
    EXPECT_FALSE(h.player()->paused);
    // The label changes when the player says so, not at the press.
    EXPECT_EQ(h.view->playButton()->text(), QStringLiteral("Play"));
    emit h.player()->playingChanged(true);
    EXPECT_EQ(h.view->playButton()->text(), QStringLiteral("Pause"));
    QTest::mouseClick(h.view->playButton(), Qt::LeftButton);
    EXPECT_TRUE(h.player()->paused);

    // A click at three quarters of the bar jumps to a minute of the 80 s.
    VideoSeekBar* seek = h.view->seekBar();
    // The bar's track is inset by 6 px at each end. With a width of 412 the track is 400 px, the
    // click lands at x = 306, and 300 / 400 of 80 s is 60 s. Whole-pixel rounding shifts the
    // result a little, since one pixel of that track is worth 200 ms; hence the tolerance.
    QTest::mouseClick(seek, Qt::LeftButton, {}, QPoint(6 + (seek->width() - 12) * 3 / 4, 10));
    EXPECT_NEAR(double(h.player()->position().count()), 60000.0, 400.0);
    // The time and the bar follow the player's own position.
    h.player()->seek(20s);
    emit h.player()->positionChanged();
    EXPECT_EQ(h.view->timeLabel()->text(), QStringLiteral("00:20 / 01:20"));
    EXPECT_DOUBLE_EQ(seek->fraction(), 0.25);

    // Stopped at the end, Play starts again from the beginning; stopped elsewhere it goes on.
    h.player()->seek(80s);
    // The stop has to be reported, or the view would still take the player as playing and the
    // press would mean pause.
    emit h.player()->playingChanged(false);
    QTest::mouseClick(h.view->playButton(), Qt::LeftButton);
    EXPECT_EQ(h.player()->position(), 0ms);
    EXPECT_FALSE(h.player()->paused);
    // No start has been reported since the last press, so this one also means play; 30 s is short
    // of the end, so the position is kept.
    h.player()->seek(30s);
    QTest::mouseClick(h.view->playButton(), Qt::LeftButton);
    EXPECT_EQ(h.player()->position(), 30s);

    QTest::mouseClick(h.view->muteButton(), Qt::LeftButton);
    EXPECT_TRUE(h.player()->isMuted());
    EXPECT_EQ(h.view->muteButton()->text(), QStringLiteral("Unmute"));
    // A slider signals only a changed value, so this proves the link only while the starting
    // volume is not 30.
    h.view->volumeSlider()->setValue(30);
    EXPECT_EQ(h.player()->volume(), 30);
}

TEST(VideoDocumentView, FullScreenFillsTheWindowAndEscapeLeavesIt) {
    ViewHarness h;
    // Checked first, since a header that never showed would also pass the hidden check below.
    ASSERT_TRUE(h.header->isVisible());
    QTest::mouseClick(h.view->fullscreenButton(), Qt::LeftButton);
    EXPECT_TRUE(h.view->isFullscreen());
    EXPECT_FALSE(h.header->isVisible());
    EXPECT_EQ(h.view->fullscreenButton()->text(), QStringLiteral("Exit full screen"));
    // Hiding the header only posts a layout request; the view grows when the event loop handles
    // it.
    QTest::qWait(0);
    EXPECT_EQ(h.view->height(), h.window->height());
    QTest::keyClick(h.view, Qt::Key_Escape);
    EXPECT_FALSE(h.view->isFullscreen());
    EXPECT_TRUE(h.header->isVisible());
    EXPECT_EQ(h.view->fullscreenButton()->text(), QStringLiteral("Full screen"));
}

TEST(VideoDocumentView, GoingToTheBackgroundPausesAndReturningDoesNotResume) {
    ViewHarness h;
    emit h.player()->playingChanged(true);
    ASSERT_FALSE(h.player()->paused);
    // Raised by hand, so the test does not depend on the platform changing the application's
    // state.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(h.player()->paused);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(h.player()->paused);
}

TEST(VideoDocumentView, AFailedSourceShowsRetryWhichReopensTheSamePlayer) {
    ViewHarness h;
    h.refuseOpen = true;
    // The failure arrives as a log entry of level "error", not as a return value. Its text stays
    // out of the view: the detail is expected to be empty.
    emit h.player()->logged(
        {QStringLiteral("stream"), QStringLiteral("error"), QStringLiteral("Failed to open")});
    DocumentPreviewErrorView* error = h.view->errorView();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->detail().isEmpty());
    ASSERT_NE(error->retryButton(), nullptr);
    EXPECT_FALSE(h.view->playButton()->isVisible());

    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    QTest::qWait(0);
    // One player made but two opens recorded: the first from building the view, the second from
    // Retry.
    EXPECT_EQ(h.record->created, 1);
    EXPECT_EQ(h.record->opened.size(), 2);
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(h.view->playButton()->isVisible());
}

TEST(VideoDocumentView, TheWatermarkCoversTheVideoAndLetsClicksThrough) {
    ViewHarness h(QStringLiteral("Aung Min Thu"));
    TiledWatermark* watermark = h.view->watermark();
    ASSERT_NE(watermark, nullptr);
    EXPECT_EQ(watermark->params().text, QStringLiteral("Aung Min Thu"));
    EXPECT_EQ(watermark->params().color, TiledWatermark::onDarkMedia());
    EXPECT_EQ(watermark->params().fontSize, 13);
    EXPECT_EQ(watermark->params().gap, 64);
    EXPECT_EQ(watermark->params().rowSpacing, 56);
    QTest::qWait(0);
    QPushButton* play = h.view->playButton();
    // The button and the stamp may have different parents, so the point goes through window
    // coordinates and back into those of the stamp's parent. Qt's childAt passes over widgets that
    // are transparent for mouse events, which is why it can tell whether the stamp would take the
    // click.
    const QPoint centre = play->mapTo(h.window.get(), play->rect().center());
    EXPECT_TRUE(
        watermark->geometry().contains(watermark->parentWidget()->mapFrom(h.window.get(), centre)));
    // What a click there reaches is the button, not the stamp.
    EXPECT_EQ(h.window->childAt(centre), play);
}

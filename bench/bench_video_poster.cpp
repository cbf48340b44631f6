// The poster capture of a local 1080p MP4 through the video plug-in: from asking to the first
// frame drawn (goal under 400 ms), and the whole capture with the JPEG and the player's
// disposal. Run with taskset -c 14.
#include "features/document/data/video/video_player_loader.h"
#include "features/document/presentation/providers/video_poster_cache.h"

#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"

#include "dev_video.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes its own copy, so sorting leaves the caller's list in run order. With an even count it
// returns the upper of the two middle values; for the seven runs of main it is index 3, the fourth
// smallest. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!loadVideoPlayer().entry) {
        std::fprintf(stderr, "%s\n", qPrintable(loadVideoPlayer().error));
        return 1;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site-walk-1080p.mp4"));
    {
        // The block closes the file at its end, so the whole clip is written out before a player
        // opens the path.
        QFile file(path);
        const QByteArray clip = devTestPatternMp4(1920, 1080, 4);
        if (clip.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(clip) != clip.size()) {
            std::fprintf(stderr, "could not make the clip\n");
            return 1;
        }
    }
    std::vector<double> firstFrames;
    std::vector<double> wholes;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        // Stays negative until the signal arrives, which is how the check after the capture
        // notices that no frame was drawn.
        double firstFrame = -1;
        VideoPlayerFactory factory = [&](const VideoPlayerConfig& config) {
            std::unique_ptr<IVideoPlayer> player = createVideoPlayer(config);
            if (player) {
                QObject::connect(player.get(), &IVideoPlayer::firstFrameRendered,
                                 [&] { firstFrame = timer.nsecsElapsed() / 1e6; });
            }
            return player;
        };
        // Started before the capture is asked for, so creating the player counts in both times.
        timer.start();
        std::optional<VideoPoster> poster =
            runTask(captureVideoPoster(factory, RealTimeSource::instance(), path), 20000);
        const double whole = timer.nsecsElapsed() / 1e6;
        // An empty result from runTask also covers a capture still unfinished after 20 seconds.
        // One failed run ends the bench, so the medians are printed only over seven complete runs.
        if (!poster || !poster->bytes || firstFrame < 0) {
            std::fprintf(stderr, "run %d: no poster\n", run);
            return 1;
        }
        firstFrames.push_back(firstFrame);
        wholes.push_back(whole);
    }
    std::printf("1080p poster: first frame median %.1f ms, whole capture median %.1f ms over "
                "%zu runs (goal: first frame under 400 ms)\n",
                median(firstFrames), median(wholes), firstFrames.size());
    return 0;
}

// Message image previews decoding off the UI thread: 100 pictures of 4000 × 3000 (JPEG,
// each its own file, so nothing comes from the scaled-picture cache) shown as previews
// for a 1280-px window (0.7 × 1280 wide). Reports previews per second and the longest
// stall of the UI thread meanwhile, measured as the lateness of a 1 ms timer; the stall
// must stay under 8 ms. BENCH_SLOW_BEATS=1 prints each busy stretch over 8 ms with its time.
#include "bench_photo.h"
#include "features/conversation/presentation/widgets/attachments/attachment_image_view.h"

#include "framework/state/provider_container.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kPreviewCount = 100;
constexpr int kPreviewWindowWidth = 1280;
constexpr qint64 kAllowedStallMs = 8;

qint64 uiThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray jpeg = benchPhotoJpeg();
    QStringList paths;
    for (int i = 0; i < kPreviewCount; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo-%1.jpg").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        paths << path;
    }

    ProviderContainer container;
    QWidget window;
    window.resize(kPreviewWindowWidth, 800);
    const int width = int(kPreviewWindowWidth * 0.7);
    std::vector<AttachmentImageView*> views;
    for (const QString& path : paths) {
        auto* view = new AttachmentImageView(container, path, &window);
        // A column as in the message list: only the first previews fall inside the window.
        view->setGeometry(0, int(views.size()) * (width * 3 / 4 + 8), width, width * 3 / 4);
        views.push_back(view);
    }

    // The UI thread's heartbeat: a 1 ms timer whose lateness is the stall.
    QElapsedTimer clock;
    qint64 lastBeat = 0;
    qint64 longestStall = 0;
    qint64 longestStallAt = 0;
    // The UI thread's own CPU time between beats: on a loaded machine the wall-clock gap
    // also counts the time the system ran other programs instead of this thread.
    qint64 lastCpuUs = uiThreadCpuMicros();
    qint64 longestBusyUs = 0;
    qint64 longestBusyAt = 0;
    // BENCH_SLOW_BEATS=1 prints every busy stretch over the limit, to match with a profile.
    const bool slowBeats = !qEnvironmentVariableIsEmpty("BENCH_SLOW_BEATS");
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const qint64 cpuUs = uiThreadCpuMicros();
        if (cpuUs - lastCpuUs > kAllowedStallMs * 1000 && slowBeats) {
            // The monotonic clock's time of the end, to find the stretch in a profile
            // (perf record -k CLOCK_MONOTONIC).
            timespec mono{};
            clock_gettime(CLOCK_MONOTONIC, &mono);
            std::fprintf(stderr,
                         "busy %.1f ms of CPU (%lld ms wall) from %lld ms, ending at %.4f s "
                         "monotonic\n",
                         double(cpuUs - lastCpuUs) / 1000.0, static_cast<long long>(now - lastBeat),
                         static_cast<long long>(lastBeat),
                         double(mono.tv_sec) + double(mono.tv_nsec) / 1e9);
        }
        if (cpuUs - lastCpuUs > longestBusyUs) {
            longestBusyUs = cpuUs - lastCpuUs;
            longestBusyAt = lastBeat;
        }
        lastCpuUs = cpuUs;
        if (now - lastBeat - 1 > longestStall) {
            longestStall = now - lastBeat - 1;
            longestStallAt = lastBeat;
        }
        lastBeat = now;
    });

    // Showing a window of a hundred previews is measured apart: the stall that counts is
    // the one while pictures decode.
    QElapsedTimer showing;
    showing.start();
    const qint64 showCpuStart = uiThreadCpuMicros();
    window.show();
    QApplication::processEvents();
    const qint64 showMs = showing.elapsed();
    const qint64 showCpuUs = uiThreadCpuMicros() - showCpuStart;

    clock.start();
    lastCpuUs = uiThreadCpuMicros();
    heartbeat.start();
    const auto loaded = [&] {
        return std::all_of(views.begin(), views.end(), [](const AttachmentImageView* v) {
            return v->phase() != AttachmentImageView::Phase::loading;
        });
    };
    while (!loaded() && clock.elapsed() < 120'000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const qint64 elapsed = clock.elapsed();
    heartbeat.stop();
    const auto failed = std::count_if(views.begin(), views.end(), [](const AttachmentImageView* v) {
        return v->phase() == AttachmentImageView::Phase::failed;
    });
    std::printf("previews: %d of 4000x3000 at %d px wide, %lld failed\n", kPreviewCount, width,
                static_cast<long long>(failed));
    std::printf("showing the window: %lld ms (%.1f ms of UI-thread CPU)\n",
                static_cast<long long>(showMs), double(showCpuUs) / 1000.0);
    std::printf("time: %lld ms, %.1f previews/s\n", static_cast<long long>(elapsed),
                elapsed > 0 ? kPreviewCount * 1000.0 / double(elapsed) : 0.0);
    std::printf("longest UI stall: %lld ms (limit %lld ms), from %lld ms after the start\n",
                static_cast<long long>(longestStall), static_cast<long long>(kAllowedStallMs),
                static_cast<long long>(longestStallAt));
    std::printf("longest UI-thread busy stretch between beats: %.1f ms of CPU, from %lld ms\n",
                double(longestBusyUs) / 1000.0, static_cast<long long>(longestBusyAt));
    return loaded() && failed == 0 && longestStall < kAllowedStallMs ? 0 : 1;
}

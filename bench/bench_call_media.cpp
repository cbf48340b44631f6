// CPU of a call on the GStreamer media engine, both ends in this process on 127.0.0.1 with test
// sources: a voice call, then a 640 × 480 video call both ways. Also the time from the offer to
// the first remote audio. Run: bench_call_media [seconds per call, default 10] [voice|video].
#include "call_media.h"
#include "call_media_loader.h"
#include "video_frame_sink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// This clock adds up the CPU time of all threads in the process, so work done on media threads
// counts too, and a share above 100 % of one core is possible.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Returns on success and on timeout alike, so callers must look at their condition again.
// processEvents doesn't sleep when no event is pending, so this loop keeps a core busy and belongs
// outside the CPU measurement.
void waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs a nested event loop that sleeps between events. Callbacks are still delivered, while the
// waiting itself adds next to no CPU time to the figure.
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A value of -1 means not measured, as when a session could not be created or no remote stream
// came in time.
struct CallResult {
    double setupMs = -1;
    double cpuPercent = -1;
    quint64 framesShown = 0;
};

// Connects two sessions of one engine to each other, waits for media, then measures CPU time and
// frames over the given seconds. Both ends run in this process, so the CPU figure covers the pair.
CallResult runCall(CallMediaEngine& engine, bool video, int seconds) {
    CallResult result;
    QString error;
    auto a = engine.createSession(video, {}, &error);
    auto b = engine.createSession(video, {}, &error);
    if (!a || !b) {
        std::fprintf(stderr, "no session: %s\n", qPrintable(error));
        return result;
    }
    // Named after the receiving end: remoteA holds the streams that reached a, which carry what b
    // sends.
    QList<MediaStreamPtr> remoteA;
    QList<MediaStreamPtr> remoteB;
    QObject::connect(a.get(), &CallMediaSession::remoteStreamAdded,
                     [&](const MediaStreamPtr& s) { remoteA.append(s); });
    QObject::connect(b.get(), &CallMediaSession::remoteStreamAdded,
                     [&](const MediaStreamPtr& s) { remoteB.append(s); });
    QElapsedTimer setup;
    setup.start();
    std::optional<QByteArray> offer;
    std::optional<QByteArray> answer;
    bool applied = false;
    double offerMs = -1;
    double answerMs = -1;
    // The offer goes straight from a to b and the answer back to a, with no signalling server
    // between. The callbacks write to locals by reference and run while this function is waiting.
    // Both times count from the same start, so the answer time includes the offer time.
    a->createOffer([&](std::optional<QByteArray> sdp, const QString&) {
        offer = sdp;
        offerMs = double(setup.nsecsElapsed()) / 1e6;
        b->createAnswer(*offer, [&](std::optional<QByteArray> made, const QString&) {
            answer = made;
            answerMs = double(setup.nsecsElapsed()) / 1e6;
            a->applyAnswer(*answer, [&](bool ok, const QString&) { applied = ok; });
        });
    });
    waitUntil([&] { return !remoteA.isEmpty(); }, 15000);
    result.setupMs = remoteA.isEmpty() ? -1 : double(setup.nsecsElapsed()) / 1e6;
    std::printf("  offer ready %.0f ms, answer ready %.0f ms, first remote audio %.0f ms\n",
                offerMs, answerMs, result.setupMs);
    // The first stream doesn't prove that video has arrived, so a video call also waits for a
    // video track at both ends before anything is measured.
    if (video)
        waitUntil(
            [&] {
                return !remoteA.isEmpty() && !remoteB.isEmpty() &&
                       !remoteA.last()->tracksOf("video").isEmpty() &&
                       !remoteB.last()->tracksOf("video").isEmpty();
            },
            15000);
    pause(1000); // past key frames and ramp-up
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    quint64 framesBefore = 0;
    // Adds the running frame totals of both ends. An end without a video track adds nothing, so a
    // voice call gives 0. The totals include frames from before the measurement, hence the
    // subtraction of framesBefore below.
    const auto shown = [&] {
        quint64 n = 0;
        for (const auto* remote : {&remoteA, &remoteB}) {
            if (!remote->isEmpty() && !remote->last()->tracksOf("video").isEmpty())
                n += remote->last()->tracksOf("video").first()->frames->frameCount();
        }
        return n;
    };
    framesBefore = shown();
    pause(seconds * 1000);
    const double cpu = processCpuSeconds() - cpuBefore;
    // Divides by the time that really passed, since the pause can run a little over. For example,
    // 3 s of CPU time in 10 s gives 30 %.
    result.cpuPercent = 100.0 * cpu / (double(wall.nsecsElapsed()) / 1e9);
    result.framesShown = shown() - framesBefore;
    a->close();
    b->close();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and qMax raises that to 1, so the divisions by
    // seconds below never divide by zero.
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 10;
    CallMediaSettings settings;
    settings.testSources = true;
    settings.localAddresses = {QStringLiteral("127.0.0.1")};
    settings.nullAudioOutput = true;
    const CallMediaEngineLoad load =
        loadCallMediaEngine(settings, QStringLiteral(CALL_MEDIA_PLUGIN));
    if (!load.engine) {
        std::fprintf(stderr, "%s\n", qPrintable(load.error));
        return 1;
    }
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const bool video : {false, true}) {
        // Any other word, or none, matches neither test, so both calls run, voice first.
        if ((only == QLatin1String("voice") && video) || (only == QLatin1String("video") && !video))
            continue;
        const CallResult r = runCall(*load.engine, video, seconds);
        // framesShown covers both ends: 600 frames in 10 s print as 60.0, which is 30 a second at
        // each end. The temporary string behind qPrintable lives until printf returns.
        std::printf("%s call: set-up to first remote audio %.0f ms; both ends %.1f %% of one core "
                    "(about %.1f %% a side)%s\n",
                    video ? "640x480 video" : "voice", r.setupMs, r.cpuPercent, r.cpuPercent / 2,
                    video ? qPrintable(QStringLiteral(", %1 remote frames shown a second")
                                           .arg(double(r.framesShown) / seconds, 0, 'f', 1))
                          : "");
    }
    return 0;
}

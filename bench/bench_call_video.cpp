// A remote call frame painted into the call view: a 1280 × 720 frame cover-cropped into a
// 920 × 640 view with fast scaling, as the UI thread does per frame (goal: under 2 ms, so a
// 30 fps call costs the UI thread under 6 %). Run: ./bench_call_video

#include "features/call/presentation/widgets/call_video_base.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_PaintRemoteFrameCoverCropped(benchmark::State& state) {
    QImage frame(1280, 720, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
        }
    }
    QImage view(920, 640, QImage::Format_ARGB32_Premultiplied);
    const bool mirrored = state.range(0) != 0;
    for (auto _ : state) {
        QPainter painter(&view);
        CallVideoPicture::paintCover(painter, QRectF(0, 0, 920, 640), frame, mirrored);
        painter.end();
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_PaintRemoteFrameCoverCropped)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

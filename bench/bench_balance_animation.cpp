// The token label's infinity animation. One frame rendered by rlottie at 40 × 40 (goal: under
// 0.5 ms); a shown label driven through one loop on virtual time, one tick a display frame,
// reporting the time per tick; and the same ticks while the label is hidden, which must
// render nothing ("frames_while_hidden" stays 0).

#include "common_widget/lottie/lottie_animation.h"
#include "features/ask/presentation/widgets/balance_amount_label.h"
#include "framework/async/virtual_time_source.h"
#include "shared/theme/app_fonts.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_InfinityFrameRender(benchmark::State& state) {
    QString error;
    const std::unique_ptr<LottieAnimation> animation =
        LottieAnimation::fromAsset(QStringLiteral("assets/jsons/infinity_loop.json"), &error);
    if (!animation) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        animation->render(frame, image);
        frame = (frame + 1) % animation->totalFrames();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_InfinityFrameRender)->Unit(benchmark::kMicrosecond);

void BM_InfinityLabelTicks(benchmark::State& state) {
    const bool shown = state.range(0) != 0;
    VirtualTimeSource time;
    BalanceAmountLabel label(std::nullopt, std::nullopt, BalanceAmountLabel::Style{}, nullptr,
                             &time);
    label.show();
    if (!label.hasAnimation()) {
        state.SkipWithError("the infinity animation did not load");
        return;
    }
    if (!shown) {
        label.hide();
    }
    const int before = label.renderedFrames();
    for (auto _ : state) {
        time.advance(16);
    }
    state.counters[shown ? "frames_rendered" : "frames_while_hidden"] =
        double(label.renderedFrames() - before);
}
BENCHMARK(BM_InfinityLabelTicks)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(120);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    AppFonts::registerBundled();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

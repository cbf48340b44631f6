// DeltaContent on the message list's hot path: building the view of a typical
// body (render and lay out at a bubble's width) and a rebuild whose cache key
// is unchanged. Runs on the offscreen platform.
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_rendering.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBubbleWidth = 360;

// Two bodies of the same shape, so that every iteration renders anew.
void buildAlternating(benchmark::State& state, const QString& first, const QString& second) {
    DeltaContentOptions options;
    options.content = first;
    options.mentionProfiles = MentionProfiles{{"u-ann-1", std::nullopt}, {"u-bo-2", std::nullopt}};
    // As the chat bubble shows it.
    options.chipVerticalPadding = 2.0;
    DeltaContent content(nullptr, options);
    // A row's content has its width before it is given a body.
    content.resize(kBubbleWidth, 40);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        content.setContent(flip ? second : first);
        benchmark::DoNotOptimize(content.heightForWidth(kBubbleWidth));
        benchmark::DoNotOptimize(content.rendering()->documentToDraw(kBubbleWidth));
    }
    state.counters["renders"] = content.renderCount();
}

void BM_BuildLineWithMentionAndLink(benchmark::State& state) {
    buildAlternating(state,
                     QStringLiteral("Hi @[Ann Lee](u-ann-1), the draft is at https://docs.example/"
                                    "reports/q3 — please check"),
                     QStringLiteral("Hi @[Bo Tun](u-bo-2), the draft is at https://docs.example/"
                                    "reports/q4 — please check"));
}

void BM_BuildFiveOpDeltaWithBoldAndLink(benchmark::State& state) {
    const auto delta = [](const char* word) {
        return QStringLiteral(
                   R"j([{"insert":"Weekly numbers: "},{"insert":"%1","attributes":{"bold":true}},)j"
                   R"j({"insert":", details in "},)j"
                   R"j({"insert":"the sheet","attributes":{"link":"https://sheets.example/w"}},)j"
                   R"j({"insert":" before Friday.\n"}])j")
            .arg(QLatin1String(word));
    };
    buildAlternating(state, delta("final"), delta("late"));
}

void BM_RebuildWithAnEqualKey(benchmark::State& state) {
    DeltaContentOptions options;
    options.content = QStringLiteral("Hi @[Ann Lee](u-ann-1), the draft is at "
                                     "https://docs.example/reports/q3 — please check");
    options.mentionProfiles = MentionProfiles{{"u-ann-1", std::nullopt}};
    DeltaContent content(nullptr, options);
    content.heightForWidth(kBubbleWidth);
    const int renders = content.renderCount();
    for (auto _ : state) {
        content.setOptions(options);
    }
    if (content.renderCount() != renders) {
        state.SkipWithError("an equal key rendered again");
    }
}

BENCHMARK(BM_BuildLineWithMentionAndLink)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildFiveOpDeltaWithBoldAndLink)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RebuildWithAnEqualKey)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

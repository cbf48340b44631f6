// The shared translation store on the message list's paint path. viewFor for 2,000 keys in a
// store of 10,000 entries (goal: under 1 ms in all); one translate result merged into a
// 10,000-entry state through the notifier (goal: under 0.2 ms; the maps are copied on write).

#include "features/translate/domain/usecases/translate_text_use_case.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/translate_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStoredEntries = 10000;
constexpr int kViewedKeys = 2000;

QString benchKey(int i) {
    return QStringLiteral("message-%1").arg(i);
}

QString benchSource(int i) {
    return QStringLiteral("[{\"insert\":\"Delivery %1 is at the gate, unloading now.\\n\"}]")
        .arg(i);
}

// Answers at once, so the bench times the store and not a network.
class ImmediateTranslation final : public TranslateTextUseCase {
public:
    QCoro::Task<Result<TextTranslation>> call(QString text, QString languageCode) const override {
        co_return Success<TextTranslation>{
            {languageCode, QStringLiteral("[") + languageCode + QStringLiteral("] ") + text}};
    }
};

TextTranslationState filledState() {
    TextTranslationState state;
    for (int i = 0; i < kStoredEntries; ++i) {
        state.entries.insert(benchKey(i), TextTranslationEntry{{QStringLiteral("ja"),
                                                                QStringLiteral("訳 %1").arg(i)},
                                                               benchSource(i)});
        if (i % 7 == 0) {
            state.showingOriginalKeys.insert(benchKey(i));
        }
    }
    return state;
}

void BM_ViewFor2000KeysOf10000(benchmark::State& bench) {
    const TextTranslationState state = filledState();
    QList<std::pair<QString, QString>> asked;
    for (int i = 0; i < kViewedKeys; ++i) {
        // Every fifth text was edited since it was translated.
        const int at = (i * 5) % kStoredEntries;
        asked.append(
            {benchKey(at), i % 5 == 0 ? benchSource(at) + QStringLiteral(" ") : benchSource(at)});
    }
    for (auto _ : bench) {
        int shown = 0;
        for (const auto& [key, source] : asked) {
            const TextTranslationView view = state.viewFor(source, key);
            shown += view.translation && !view.showingOriginal ? 1 : 0;
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ViewFor2000KeysOf10000)->Unit(benchmark::kMicrosecond);

void BM_TranslateMergedInto10000(benchmark::State& bench) {
    ProviderContainer container{{translateTextUseCaseProvider.overrideWithValue(
        std::shared_ptr<TranslateTextUseCase>(std::make_shared<ImmediateTranslation>()))}};
    TextTranslationNotifier& store = container.read(textTranslationProvider);
    // Filled through the store itself, as a long session would.
    for (int i = 0; i < kStoredEntries; ++i) {
        TaskResult<bool> done(store.translate(benchKey(i), QStringLiteral("ja"), benchSource(i)));
    }
    if (store.state().entries.size() != kStoredEntries) {
        bench.SkipWithError("the store was not filled");
        return;
    }
    // A screen holds the published state, so every merge copies before it writes.
    TextTranslationState held = store.state();
    int i = 0;
    for (auto _ : bench) {
        const int at = i++ % kStoredEntries;
        TaskResult<bool> done(store.translate(benchKey(at), QStringLiteral("ko"), benchSource(at)));
        bench.PauseTiming();
        held = store.state();
        bench.ResumeTiming();
        benchmark::DoNotOptimize(done.isDone());
    }
}
BENCHMARK(BM_TranslateMergedInto10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

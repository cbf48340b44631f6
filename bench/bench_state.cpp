// Speed of the provider container: the paths every screen and notifier takes.

#include "framework/async/virtual_time_source.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_family.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Watches nothing, so a change elsewhere gives it no cause to rebuild, and repeated reads cost the
// lookup alone.
const Provider<int> valueProvider([](Ref&) { return 42; });

// Each key is its own member, 7 giving 14. The build is one multiplication, so creating many
// members measures the container rather than the values.
const ProviderFamily<int, int> rowFamily([](Ref&, const int& id) { return id * 2; });

const ProviderFamily<int, int> disposableRowFamily([](Ref&, const int& id) { return id; },
                                                   {.autoDispose = true});

// The source of change for the notify benchmarks. Every increment yields a value different from
// the last, so no update can pass for an unchanged state.
class Counter : public Notifier<int> {
public:
    void increment() { setState(state() + 1); }

protected:
    int build(Ref&) override { return 0; }
};
const NotifierProvider<Counter> counterProvider;

// Watches the counter through one hop, so a change rebuilds it.
const Provider<int> derivedProvider([](Ref& ref) {
    // Watching gives the notifier, whose state is then read: a counter at 0 makes this 1, and the
    // first increment makes it 2.
    return ref.watch(counterProvider).state() + 1;
});

void BM_ReadExisting(benchmark::State& state) {
    VirtualTimeSource time;
    ProviderContainer container(&time);
    // Builds the value before the loop, so the timed reads all find it there.
    container.read(valueProvider);
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.read(valueProvider));
    }
}
BENCHMARK(BM_ReadExisting);

void BM_ReadExistingFamilyMember(benchmark::State& state) {
    VirtualTimeSource time;
    ProviderContainer container(&time);
    // Creates keys 0 to 999 untimed. The loop wraps from 999 back to 0, so it never asks for a key
    // that would have to be built.
    for (int i = 0; i < 1000; ++i) {
        container.read(rowFamily(i));
    }
    int key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.read(rowFamily(key)));
        key = (key + 1) % 1000;
    }
}
BENCHMARK(BM_ReadExistingFamilyMember);

void BM_NotifyFanOut(benchmark::State& state) {
    VirtualTimeSource time;
    ProviderContainer container(&time);
    std::vector<ProviderSubscription> subscriptions;
    // Must be 64 bits wide: with 1,000 listeners the nth increment adds 1,000 × n, which would
    // pass the range of a 32-bit int after about 2,070 iterations.
    std::int64_t sum = 0;
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(
            container.listen(counterProvider, [&sum](const int& value) { sum += value; }));
    }
    Counter& counter = container.read(counterProvider);
    for (auto _ : state) {
        counter.increment();
    }
    benchmark::DoNotOptimize(sum);
    // One item is one listener call, which makes the rates of 1 and 1,000 listeners comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NotifyFanOut)->Arg(1)->Arg(1000);

void BM_WatchedChangeRebuildsListenedDependent(benchmark::State& state) {
    VirtualTimeSource time;
    ProviderContainer container(&time);
    int last = 0;
    // Held in a variable to the end of the function, so the dependent has a listener during every
    // increment.
    auto subscription = container.listen(derivedProvider, [&last](const int& v) { last = v; });
    Counter& counter = container.read(counterProvider);
    for (auto _ : state) {
        counter.increment();
    }
    benchmark::DoNotOptimize(last);
}
BENCHMARK(BM_WatchedChangeRebuildsListenedDependent);

void BM_ListenAndClose(benchmark::State& state) {
    VirtualTimeSource time;
    ProviderContainer container(&time);
    // Builds the counter first, leaving only the listening and closing to be timed.
    container.read(counterProvider);
    for (auto _ : state) {
        // The subscription ends with each pass of the loop, inside the timed part, so closing it
        // is counted too.
        auto subscription = container.listen(counterProvider, [] {});
        benchmark::DoNotOptimize(subscription);
    }
}
BENCHMARK(BM_ListenAndClose);

void BM_FamilyCreate(benchmark::State& state) {
    VirtualTimeSource time;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh container each time, since a second read of the same key would find the member
        // instead of creating it. Making and destroying the container stay outside the timing.
        auto container = std::make_unique<ProviderContainer>(&time);
        state.ResumeTiming();
        for (int i = 0; i < state.range(0); ++i) {
            benchmark::DoNotOptimize(container->read(rowFamily(i)));
        }
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FamilyCreate)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ContainerDispose(benchmark::State& state) {
    VirtualTimeSource time;
    for (auto _ : state) {
        state.PauseTiming();
        auto container = std::make_unique<ProviderContainer>(&time);
        for (int i = 0; i < state.range(0); ++i) {
            container->read(rowFamily(i));
        }
        state.ResumeTiming();
        // The only timed call: filling the container before it and freeing the object after it are
        // both paused.
        container->dispose();
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ContainerDispose)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Auto-dispose members that one listener after another keeps alive, as rows
// scrolling through a list view do; time runs the disposals.
void BM_AutoDisposeChurn(benchmark::State& state) {
    VirtualTimeSource time;
    ProviderContainer container(&time);
    int key = 0;
    for (auto _ : state) {
        {
            // A new key each time, so every pass creates a member. The inner braces end its only
            // listener before time moves on.
            auto subscription = container.listen(disposableRowFamily(key++), [] {});
        }
        // Moves the clock by nothing but lets due work run, so disposals are paid for in the pass
        // that caused them rather than piling up.
        time.advance(0);
    }
    benchmark::DoNotOptimize(container.providerCount());
}
BENCHMARK(BM_AutoDisposeChurn);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so what is left is a mistyped or
    // foreign argument, and the run stops before measuring.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The transfer recipient list over a roster of 5,000 members (offscreen): one keystroke of
// the search (the candidates recomputed and the rows handed the new list), and one paint of
// the rows on screen. The goals: under 2 ms per keystroke, under 4 ms per paint.

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/call/presentation/transfer_providers.h"
#include "features/call/presentation/widgets/transfer_picker_view.h"
#include "features/member/presentation/member_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// Feeds a made-up roster through the candidate providers and times the list widget on top. This
// class stands in as the member source, and benchTransferContainer wires it up with an in-memory
// store and waits for the candidates. The keystroke benchmark changes the query and lets a
// subscription carry the result to the rows; the paint benchmark sets the rows once and then
// scrolls and draws them.
class BenchTransferRoster final : public CompanySelectMembersNotifier {
protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        QList<CompanyMember> members;
        members.reserve(5'000);
        for (int i = 0; i < 5'000; ++i) {
            CompanyMember m;
            m.id = QString::number(10'000 + i);
            m.name = QStringLiteral("Member Number %1 Aung").arg(i);
            // Adding i to the base changes just the last four digits, so every phone starts with
            // 0940000, which is also one of the search texts below.
            m.phone = QStringLiteral("09%1").arg(400'000'000 + i);
            m.active = true;
            members << m;
        }
        co_return members;
    }
};

std::unique_ptr<ProviderContainer> benchTransferContainer() {
    auto container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        companySelectMembersProvider.overrideWith(
            [] { return std::make_unique<BenchTransferRoster>(); }),
        secureStoreProvider.overrideWithValue(
            std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>()))});
    // The roster comes from a coroutine, so the candidates may not be there at once. Waiting here
    // keeps the load out of both timings and lets the paint benchmark call value() straight away.
    asyncdetail::spinEventLoopUntil(
        [&] { return container->read(transferCandidatesProvider).hasValue(); }, 5'000);
    return container;
}

void BM_TransferSearchKeystroke(benchmark::State& state) {
    const std::unique_ptr<ProviderContainer> container = benchTransferContainer();
    TransferMemberRows rows([](const CompanyMember&) {});
    rows.resize(420, 109);
    // The callback writes to rows through a reference. The subscription is declared after rows, so
    // it is destroyed first and can't call into a widget that is gone.
    ProviderSubscription sub = container->listen(
        transferCandidatesProvider,
        [&rows](const AsyncValue<QList<CompanyMember>>& candidates) {
            // Without a value there is nothing to hand over, and the rows keep the list they had.
            if (candidates.hasValue()) {
                rows.setMembers(candidates.value());
            }
        },
        true);
    // The names read like "Member Number 4 Aung", so "member 4" is not an unbroken piece of any of
    // them. The empty text at the end clears the search before the round starts again, and the
    // figure averages all six.
    const QStringList queries{QStringLiteral("m"),       QStringLiteral("me"),
                              QStringLiteral("mem"),     QStringLiteral("member 4"),
                              QStringLiteral("0940000"), QString()};
    int i = 0;
    for (auto _ : state) {
        container->read(transferSearchQueryProvider).set(queries[i++ % queries.size()]);
        benchmark::DoNotOptimize(rows.members().size());
    }
}
BENCHMARK(BM_TransferSearchKeystroke)->Unit(benchmark::kMicrosecond);

void BM_TransferRowsPaint(benchmark::State& state) {
    const std::unique_ptr<ProviderContainer> container = benchTransferContainer();
    TransferMemberRows rows([](const CompanyMember&) {});
    rows.resize(420, 109);
    rows.setMembers(container->read(transferCandidatesProvider).value());
    QPixmap target(rows.viewport()->size());
    int offset = 0;
    for (auto _ : state) {
        rows.verticalScrollBar()->setValue(offset);
        // Steps of 37 move the list a little between paints. The wrap is uneven: 199,985 + 37
        // leaves 22, so the second round stops at other positions than the first.
        offset = (offset + 37) % 200'000;
        rows.viewport()->render(&target);
        benchmark::DoNotOptimize(rows.paintedRows());
    }
}
BENCHMARK(BM_TransferRowsPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Offscreen is just the default: a platform named in the environment is kept. The choice has
    // to be made before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

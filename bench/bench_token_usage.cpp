// The token usage area's two speed goals: search-as-you-type on the token usage page, the
// debounced reply of 15 rows applied to the shown desktop table and the window repainted (goal
// under 4 ms); and the member sheet's daily chart of 90 points painted (goal under 2 ms). The
// reply comes from a repository that answers at once, so only the page's own work is timed.

#include "features/token_management/domain/repositories/token_usage_repository.h"
#include "features/token_management/presentation/pages/token_usage_page.h"
#include "features/token_management/presentation/providers/token_usage_list_notifier.h"
#include "features/token_management/presentation/providers/token_usage_providers.h"
#include "features/token_management/presentation/widgets/token_daily_usage_chart.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"
#include "shared/theme/app_fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Drives the page and the chart with made-up data. benchMember builds a row, BenchTokenRepository
// returns a page of them without waiting on anything, and a provider override puts that repository
// under the page. Virtual time lets the search benchmark jump over the debounce instead of
// sleeping through it. That benchmark reports a time it measures itself, since each pass begins
// with an untimed keystroke; the chart benchmark uses the library's clock.
MemberTokenUsage benchMember(int n, const QString& search) {
    MemberTokenUsage member;
    member.id = QStringLiteral("u%1").arg(n);
    member.name = QStringLiteral("%1 Member %2").arg(search).arg(n);
    member.email = QStringLiteral("member%1@goldenlotus.mm").arg(n);
    member.role = n % 3 ? QStringLiteral("Sales Executive") : QStringLiteral("Engineer");
    // Members 5, 10 and 15 get no department, and 7 and 14 get no total below, so the table also
    // meets rows with those values left out.
    if (n % 5) {
        member.department = QStringLiteral("Sales");
    }
    ProviderTokenUsage usage;
    usage.provider = n % 2 ? QStringLiteral("chatgpt") : QStringLiteral("claude");
    if (n % 7) {
        usage.total = 100000;
    }
    // Usage grows with the number, so member 15 reaches 105,000 and goes beyond its total of
    // 100,000.
    usage.used = 7000 * n;
    member.usages = {usage};
    return member;
}

// Every page is 15 members named after the search, at once.
class BenchTokenRepository final : public TokenUsageRepository {
public:
    QCoro::Task<Result<PaginatedMemberTokenUsage>> getMembers(int page, std::optional<QString>,
                                                              QString search) override {
        PaginatedMemberTokenUsage reply;
        for (int i = 1; i <= 15; ++i) {
            reply.items.append(benchMember(i, search));
        }
        // The numbers agree with each other: 40 members at 15 a page make 3 pages. Fifteen rows
        // come back whichever page is asked for.
        reply.meta.currentPage = page;
        reply.meta.lastPage = 3;
        reply.meta.perPage = 15;
        reply.meta.total = 40;
        co_return Success<PaginatedMemberTokenUsage>{reply};
    }
    QCoro::Task<Result<MemberTokenUsage>> getMemberDetail(QString) override {
        co_return Failure{QStringLiteral("not in the bench")};
    }
    QCoro::Task<Result<QList<TokenConsumptionPoint>>> getMemberConsumption(QString) override {
        co_return Failure{QStringLiteral("not in the bench")};
    }
};

void BM_SearchReplyAppliedAndRepainted(benchmark::State& state) {
    // Declared first because the container is given a pointer to it. Destruction runs the other
    // way: window and page, then container, then the time source.
    VirtualTimeSource time;
    ProviderContainer container(
        {tokenUsageRepositoryProvider.overrideWithValue(
            std::shared_ptr<TokenUsageRepository>(std::make_shared<BenchTokenRepository>()))},
        &time);
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    auto* page = new TokenUsagePage(container, true);
    layout->addWidget(page);
    window.show();
    // The first page, shown.
    while (container.read(tokenUsageListProvider).state().members.isEmpty()) {
        time.advance(0);
        QCoreApplication::processEvents();
    }
    // The first load and this first paint happen before the loop, so they don't count towards the
    // search figure.
    window.repaint();
    TokenUsageListNotifier& list = container.read(tokenUsageListProvider);
    // The two texts take turns, so each search differs from the one before and its reply renames
    // every row.
    const QString typed[] = {QStringLiteral("Aung"), QStringLiteral("Aye")};
    int round = 0;
    for (auto _ : state) {
        const QString text = typed[round++ % 2];
        // The keystroke; then the debounce falls due and the reply lands.
        list.search(text);
        // The generation is noted before time moves. Read after advance(), it might already
        // include the reply, and the loop below would wait for a change that has passed.
        const int before = list.state().generation;
        QElapsedTimer timer;
        timer.start();
        time.advance(TokenUsageListNotifier::searchDelayMs);
        while (list.state().generation == before) {
            QCoreApplication::processEvents();
        }
        window.repaint();
        // The library wants seconds, so 3,200,000 ns becomes 0.0032. UseManualTime on the
        // registration is what makes this value count.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    // Printed beside the time, these show whether the run really had 15 rows and the desktop
    // layout.
    state.counters["rows"] = double(list.state().members.size());
    state.counters["desktop"] = page->isDesktopLayout() ? 1 : 0;
}
BENCHMARK(BM_SearchReplyAppliedAndRepainted)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DailyChartNinetyPointsPainted(benchmark::State& state) {
    QList<TokenConsumptionPoint> points;
    const QDate first(2026, 1, 1);
    for (int i = 0; i < 90; ++i) {
        // The values jump about between 1,200 and 5,299: point 4 is 1200 + 3748 = 4948, point 5 is
        // 1200 + 585 = 1785. A default QTime means midnight here, and the days run from 1 January
        // to 31 March.
        points.append({QDateTime(first.addDays(i), QTime()), 1200 + (i * 937) % 4100});
    }
    QWidget window;
    window.resize(732, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* chart = new TokenDailyUsageChart(points, 235);
    layout->addWidget(chart);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        chart->repaint();
    }
    state.counters["bars"] = double(chart->points().size());
    state.counters["width"] = chart->width();
}
BENCHMARK(BM_DailyChartNinetyPointsPainted)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    // Qt's font database needs the application object, and widgets need their fonts when they
    // measure text, so this stands between the two.
    AppFonts::registerBundled();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

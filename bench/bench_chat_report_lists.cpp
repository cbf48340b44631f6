// The "Chat & Report" lists at a company's scale. Ordering: 2,000 conversations under each
// strategy (the report split included), the same at 1,000 and 10,000 with the new list
// object made outside the timing, rows that come in display order, and the rebuild that
// finds the same list object sorted already. Panel: 1,000 cached conversations shown and painted in
// a 320-px list, and scrolling through them a screen a step, painting only the visible rows.

#include "features/conversation/presentation/providers/conversation_list_state.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_order_cache.h"

#include <QApplication>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

// Builds the same rows on each call, since every value comes from i and a fixed UTC base. The
// product i * 7919 is an int, so a count beyond about 271,000 would overflow it.
QList<Conversation> chatReportBenchRows(int count) {
    const QDateTime base(QDate(2026, 4, 1), QTime(8, 0), QTimeZone::utc());
    QList<Conversation> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Conversation c;
        // Multiplying by a prime modulo count shuffles the ids and times without repeats as long
        // as count is not a multiple of 7919. With count 2000, row 1 gets 7919 % 2000 = 1919, so
        // it is created 1,919 minutes after the base, at 15:59 the next day.
        c.id = QString::number(i * 7919 % count);
        c.slug = QStringLiteral("slug-%1").arg(i);
        c.name = QStringLiteral("Conversation %1").arg(i);
        // Unread counts and the role flag repeat every 5 and 3 rows, so they occur in all four
        // combinations. Row 125 has 125 unread, but row 130 has none because 130 % 130 is 0.
        c.unreadCount = i % 5 == 0 ? i % 130 : 0;
        c.isChatRoleParticipant = i % 3 == 0;
        c.createdAt = base.addSecs(qint64(i * 7919 % count) * 60);
        LatestMessage latest;
        latest.sender = QStringLiteral("Thandar Aye");
        latest.senderId = QStringLiteral("102");
        latest.message = QStringLiteral("Truck %1 is at the gate, unloading now.").arg(i);
        latest.createdAt = c.createdAt.addSecs(30);
        c.latestMessage = latest;
        c.timestamp = latest.createdAt.toString(Qt::ISODate);
        rows.append(c);
    }
    return rows;
}

// Times the list copy together with the ordering; BM_OrderRows leaves the copy out.
void BM_OrderTwoThousand(benchmark::State& state) {
    const QList<Conversation> rows = chatReportBenchRows(2000);
    const auto strategy = ConversationSortStrategy(state.range(0));
    const bool report = state.range(1) != 0;
    ConversationOrderCache cache;
    for (auto _ : state) {
        // A new list object each time, as a new list state brings.
        QList<Conversation> fresh = rows;
        // Assigning a QList only shares its buffer; detaching gives this iteration an element
        // array of its own.
        fresh.detach();
        benchmark::DoNotOptimize(cache.ordered(fresh, strategy, report).size());
    }
}
BENCHMARK(BM_OrderTwoThousand)
    ->ArgsProduct({{int(ConversationSortStrategy::unreadThenRecency),
                    int(ConversationSortStrategy::lastInFirstOut)},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The argument order is rows, strategy, report, so the strategy is range(1) here but range(0) in
// BM_OrderTwoThousand.
void BM_OrderRows(benchmark::State& state) {
    const QList<Conversation> rows = chatReportBenchRows(int(state.range(0)));
    const auto strategy = ConversationSortStrategy(state.range(1));
    const bool report = state.range(2) != 0;
    ConversationOrderCache cache;
    for (auto _ : state) {
        state.PauseTiming();
        QList<Conversation> fresh = rows;
        fresh.detach();
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache.ordered(fresh, strategy, report).size());
    }
}
// The product gives 2 × 2 × 2 = 8 runs, and the names must follow the order in which the function
// reads its ranges.
BENCHMARK(BM_OrderRows)
    ->ArgsProduct({{1000, 10000},
                   {int(ConversationSortStrategy::unreadThenRecency),
                    int(ConversationSortStrategy::lastInFirstOut)},
                   {0, 1}})
    ->ArgNames({"rows", "strategy", "report"})
    ->Unit(benchmark::kMillisecond);

// Rows that arrive in their display order, as a list kept newest first often does.
void BM_OrderRowsAlreadyInOrder(benchmark::State& state) {
    ConversationOrderCache cache;
    // Held by value, so later calls on the same cache cannot change the input rows.
    const QList<Conversation> rows = cache.ordered(chatReportBenchRows(int(state.range(0))),
                                                   ConversationSortStrategy::lastInFirstOut, false);
    for (auto _ : state) {
        state.PauseTiming();
        QList<Conversation> fresh = rows;
        fresh.detach();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            cache.ordered(fresh, ConversationSortStrategy::lastInFirstOut, false).size());
    }
}
BENCHMARK(BM_OrderRowsAlreadyInOrder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RebuildWithTheSameListObject(benchmark::State& state) {
    const QList<Conversation> rows = chatReportBenchRows(2000);
    ConversationOrderCache cache;
    // Fills the cache before the clock starts, so the loop measures only repeat lookups.
    cache.ordered(rows, ConversationSortStrategy::lastInFirstOut, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            cache.ordered(rows, ConversationSortStrategy::lastInFirstOut, false).size());
    }
    // Checked after the loop: the priming call accounts for the single sort allowed, however many
    // iterations ran.
    if (cache.sortCount() != 1) {
        state.SkipWithError("the same list object was sorted again");
    }
}
BENCHMARK(BM_RebuildWithTheSameListObject)->Unit(benchmark::kMicrosecond);

ConversationListView chatReportBenchView(const QList<Conversation>& rows) {
    ConversationListView view;
    view.items = rows;
    return view;
}

// Each iteration covers the panel's construction and destruction as well as the copy, the ordering
// and the paint.
void BM_ShowAndPaintThousandRows(benchmark::State& state) {
    const QList<Conversation> rows = chatReportBenchRows(1000);
    ConversationOrderCache cache;
    for (auto _ : state) {
        ConversationListPanel panel(false, {});
        panel.resize(320, 800);
        QList<Conversation> fresh = rows;
        fresh.detach();
        const QList<Conversation>& ordered =
            cache.ordered(fresh, ConversationSortStrategy::lastInFirstOut, false);
        panel.show(chatReportBenchView(ordered), ordered, true, false, false);
        benchmark::DoNotOptimize(panel.grab().cacheKey());
    }
}
BENCHMARK(BM_ShowAndPaintThousandRows)->Unit(benchmark::kMillisecond);

// One panel serves all iterations, and its rows stay in generated order because no ordering is
// measured here.
void BM_ScrollFrameThroughThousandRows(benchmark::State& state) {
    const QList<Conversation> rows = chatReportBenchRows(1000);
    ConversationListPanel panel(false, {});
    panel.resize(320, 800);
    panel.show(chatReportBenchView(rows), rows, true, false, false);
    // Paints once up front, keeping first-paint work out of the scroll steps.
    panel.grab();
    QScrollBar* bar = panel.list()->verticalScrollBar();
    QWidget* viewport = panel.list()->viewport();
    for (auto _ : state) {
        // Adds a height in pixels to the bar's value, which is one screen only while the list
        // scrolls per pixel. With height 800 and maximum 2000 the stops are 800, 1600, then 0,
        // since 2400 is past the end.
        int next = bar->value() + viewport->height();
        if (next > bar->maximum()) {
            next = 0;
        }
        bar->setValue(next);
        benchmark::DoNotOptimize(viewport->grab().cacheKey());
    }
}
BENCHMARK(BM_ScrollFrameThroughThousandRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    // Runs after Qt has taken its own options out of argc and argv; the application object must
    // outlive the benchmarks, which create widgets and pixmaps.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The conversation lists at a company's scale. First paint: 1,000 conversations cached, the
// 200 newest read back, filtered by the list type and ordered as the list paints them.
// Socket rows at 1,000 and 10,000: a list filled one socket-added conversation at a time
// (each arriving on top, or at its place among the others), and an update that moves the
// oldest row to the top. Unread total: three lists of that many rows held by their
// notifiers; one row's unread count changes and the total over the three lists is read.

#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/db/cached_conversations_dao.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kListRows = 1000; // cached rows of the first paint

// The id joins all three arguments, with the flag written as 0 or 1: row 5 of "none" and false is
// none-0-5, with the slug slug-none-0-5. Rows of different kinds therefore never share an id. Each
// row is 37 seconds newer than the one before, and all share one creation time, which
// listBenchArrivals builds on.
ConversationModel listBenchRow(int i, const QString& aiAction, bool external) {
    const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00Z", Qt::ISODate);
    const QString id = QStringLiteral("%1-%2-%3").arg(aiAction).arg(external).arg(i);
    return ConversationModel::fromJson(QJsonObject{
        {"id", id},
        {"slug", "slug-" + id},
        {"name", "Conversation " + id},
        {"type", "group"},
        {"ai_action", aiAction},
        {"is_external_enabled", external},
        {"unseen_messages_count", i % 7},
        {"created_at", base.toString(Qt::ISODateWithMs)},
        {"updated_at", base.addSecs(i * 37LL).toString(Qt::ISODateWithMs)},
    });
}

// Waits for a coroutine and moves its value out; an empty result, meaning the time limit passed,
// becomes an exception, so setup that did not complete never leads to a measurement.
template <class T> auto listBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 60000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

// The locals are declared in order of dependence, so they are destroyed the other way round: the
// source, then the database and preferences, and the directory with their files last.
void BM_PaintNewest200Of1000(benchmark::State& state) {
    QTemporaryDir dir;
    auto prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
    listBenchFinish(prefs->init());
    AppDatabase db(openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
    ConversationLocalDataSource source(db.cachedConversationsDao(), prefs);
    QList<ConversationModel> rows;
    for (int i = 0; i < kListRows; ++i) {
        rows.append(listBenchRow(i, "none", false));
    }
    listBenchFinish(source.reconcileConversations(QDateTime::currentDateTime(), "company-1", rows,
                                                  true, "chat"));
    for (auto _ : state) {
        const QList<ConversationModel> cached =
            listBenchFinish(source.getConversations("company-1", 200, "chat"));
        QList<Conversation> shown;
        for (const ConversationModel& row : cached) {
            // The rows were made as "none" and not external, the kind the chat list takes, so the
            // filter should keep all 200. It is here for its cost, and the size check below
            // catches a row it drops.
            if (conversationListTypeAccepts(ConversationListType::chat, row)) {
                shown.append(row);
            }
        }
        // Newest first; a stable sort keeps rows with equal times in the order the cache returned
        // them.
        std::stable_sort(
            shown.begin(), shown.end(),
            [](const Conversation& a, const Conversation& b) { return a.updatedAt > b.updatedAt; });
        if (shown.size() != 200) {
            state.SkipWithError("expected 200 rows");
            break;
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_PaintNewest200Of1000)->Unit(benchmark::kMillisecond);

// The lists only hold rows here: nothing loads, so no data layer is needed.
std::unique_ptr<ProviderContainer> listBenchContainer() {
    // The use cases and the repository are null, so a benchmark that makes a list load or sync
    // needs real overrides here first.
    return std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        socketCheckCompanyIdProvider.overrideWithValue(QStringLiteral("company-1")),
        conversationExternalOnlyProvider.overrideWithValue(false),
        getConversationsUseCaseProvider.overrideWithValue(nullptr),
        createConversationUseCaseProvider.overrideWithValue(nullptr),
        checkConversationsUseCaseProvider.overrideWithValue(nullptr),
        syncConversationsUseCaseProvider.overrideWithValue(nullptr),
        conversationRepositoryProvider.overrideWithValue(nullptr),
    });
}

// Rows 0..count-1 in arrival order: each newer than the last, or (spread) at times that put
// each arrival somewhere among those before it.
QList<Conversation> listBenchArrivals(int count, bool spread) {
    QList<Conversation> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Conversation row = listBenchRow(i, "none", false);
        if (spread) {
            // Evaluated from left to right: i * 7919, the remainder by count, then 37 seconds for
            // each slot. With 1,000 rows, row 1 gets slot 919 and row 2 slot 838, so row 2 lands
            // below row 1. 7919 shares no factor with 1,000 or 10,000, so each row gets a slot of
            // its own and no two times are equal; another count needs the same property.
            row.updatedAt = row.createdAt.addSecs(qint64(i) * 7919 % count * 37);
        }
        rows.append(row);
    }
    return rows;
}

// The first argument is the number of rows, the second whether their times are spread. Each
// iteration needs an empty list, so it builds a new container; making it, checking it and tearing
// it down happen while the timer is paused, leaving only the adds in the figure.
void BM_FillFromSocket(benchmark::State& state) {
    const int count = int(state.range(0));
    const QList<Conversation> arrivals = listBenchArrivals(count, state.range(1) != 0);
    const ConversationListKey chat{"company-1", ConversationListType::chat};
    for (auto _ : state) {
        state.PauseTiming();
        auto container = listBenchContainer();
        ConversationListNotifier& list = container->read(conversationListProvider(chat));
        state.ResumeTiming();
        for (const Conversation& row : arrivals) {
            list.addConversationFromSocket(row);
        }
        state.PauseTiming();
        // All arrivals have different ids, so the list must hold exactly as many rows as were
        // sent.
        if (list.state().conversations.size() != count) {
            state.SkipWithError("a row went missing");
        }
        // The list reference belongs to this container and must not be used after the reset.
        container.reset();
        state.ResumeTiming();
    }
    // Count times iterations over the total time is a rate of adds; inverting it gives seconds per
    // add. A fill of 1,000 rows in 2 ms shows as 2 microseconds. This is the figure to compare
    // between the two sizes.
    state.counters["per_add"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The product of both argument lists gives four runs: each size with rows arriving on top and with
// spread times.
BENCHMARK(BM_FillFromSocket)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"rows", "spread"})
    ->Unit(benchmark::kMillisecond);

// One list serves the whole run. Each iteration stamps the last row one second newer than the
// current top, so it moves up and a different row is last for the next iteration; the number of
// rows stays the same.
void BM_MoveOldestToTopFromSocket(benchmark::State& state) {
    const int count = int(state.range(0));
    auto container = listBenchContainer();
    ConversationListNotifier& list =
        container->read(conversationListProvider({"company-1", ConversationListType::chat}));
    for (const Conversation& row : listBenchArrivals(count, true)) {
        list.addConversationFromSocket(row);
    }
    QDateTime newest = list.state().conversations.first().updatedAt;
    for (auto _ : state) {
        // A copy, because the update changes the list that last() refers into.
        Conversation moved = list.state().conversations.last();
        newest = newest.addSecs(1);
        moved.updatedAt = newest;
        list.updateConversationFromSocket(moved, true);
    }
    if (list.state().conversations.first().updatedAt != newest) {
        state.SkipWithError("the row did not move to the top");
    }
}
BENCHMARK(BM_MoveOldestToTopFromSocket)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UnreadTotalOverThreeLists(benchmark::State& state) {
    const int rows = int(state.range(0));
    auto container = listBenchContainer();
    const ConversationListKey chat{"company-1", ConversationListType::chat};
    const ConversationListKey client{"", ConversationListType::client};
    const ConversationListKey report{"company-1", ConversationListType::report};
    // The kinds differ between the lists, so the ids built by listBenchRow do too, and no
    // conversation stands in two lists.
    const std::pair<ConversationListKey, std::pair<const char*, bool>> lists[] = {
        {chat, {"none", false}}, {client, {"none", true}}, {report, {"feed", false}}};
    for (const auto& [key, kind] : lists) {
        ConversationListNotifier& list = container->read(conversationListProvider(key));
        for (int i = 0; i < rows; ++i) {
            list.addConversationFromSocket(listBenchRow(i, kind.first, kind.second));
        }
    }
    // Held until the function ends, so the total has a listener during every iteration; the
    // callback has nothing to do.
    const ProviderSubscription watching =
        container->listen(conversationUnreadTotalProvider, [](const int&) {});
    ConversationListNotifier& chatList = container->read(conversationListProvider(chat));
    // A row from the middle, so finding it by slug is neither the best nor the worst case of a
    // search from one end. The slug is copied, since the list changes in the loop.
    const QString slug = chatList.state().conversations.at(rows / 2).slug;
    int count = 0;
    for (auto _ : state) {
        // The count runs 1 to 49, then 0, and begins again, so each value differs from the one
        // before and every iteration is a real change. Reading the total straight afterwards puts
        // its calculation inside the timed step.
        chatList.setConversationUnreadBySlug(slug, ++count % 50);
        benchmark::DoNotOptimize(container->read(conversationUnreadTotalProvider));
    }
}
BENCHMARK(BM_UnreadTotalOverThreeLists)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Discards what Qt logs during the runs, so console writes stay out of the timings. Warnings
// vanish too; to see them, leave out the handler in main.
void dropListBenchLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Installed before the benchmarks run, so their setup is silent as well.
    qInstallMessageHandler(dropListBenchLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

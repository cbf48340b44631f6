// The task state's work on the UI thread, over a repository that answers at once (the network
// is not what is measured):
//   BM_ApplyRowChangeOn3000Rows  a changed task patched into the mine list of 3,000 loaded
//                                rows (the page's loaded-rows view watching), the row leaving
//                                the open tab. Goal: under 0.2 ms.
//   BM_SyncTaskChangeTenLive     syncTaskChange with ten live providers: the two lists, the
//                                summary, the task's detail and six board lanes, each listened
//                                to as its view does, so every invalidated one builds again at
//                                once. Goal: under 0.1 ms.
#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/task_change_sync.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Lane = WorkRequestBoardStatus;

Task benchTask(int i, Lane lane) {
    Task task;
    task.id = QString::number(100000 + i);
    task.trackingCode = QStringLiteral("TSK-%1").arg(100000 + i);
    task.title = QStringLiteral("Check the delivery of order %1 with the warehouse").arg(i);
    task.description = QStringLiteral("Call the supplier, then confirm the count and the date.");
    task.boardStatus = lane;
    task.assigneeId = QStringLiteral("u1");
    task.assigneeName = QStringLiteral("Aye Chan");
    task.createdBy = QStringLiteral("u%1").arg(2 + i % 40);
    task.creatorName = QStringLiteral("Creator %1").arg(i % 40);
    task.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    return task;
}

// Pages of `rows` tasks, a summary and a task, all answered without suspending.
class ReadyTaskRepository final : public TaskRepository {
public:
    explicit ReadyTaskRepository(int rows) {
        for (int i = 0; i < rows; ++i) {
            page_.items.append(benchTask(i, Lane::todo));
        }
        page_.meta.currentPage = 1;
        page_.meta.lastPage = 1;
        page_.meta.perPage = 30;
        page_.meta.total = rows;
    }

    QCoro::Task<Result<PaginatedTasks>> getTasks(TaskQuery) override {
        ++fetches;
        co_return Success<PaginatedTasks>{page_};
    }
    QCoro::Task<Result<TaskSummary>> getSummary() override {
        ++fetches;
        co_return Success<TaskSummary>{TaskSummary{}};
    }
    QCoro::Task<Result<Task>> getTask(QString) override {
        ++fetches;
        co_return Success<Task>{page_.items.value(0)};
    }
    QCoro::Task<Result<void>> createQuickTask(CreateQuickTaskRequest) override {
        co_return Success<void>{};
    }
    QCoro::Task<Result<Task>> changeStatus(QString, Lane, std::optional<QString>) override {
        co_return Success<Task>{page_.items.value(0)};
    }
    QCoro::Task<Result<Task>> complete(QString, std::optional<QString>) override {
        co_return Success<Task>{page_.items.value(0)};
    }
    QCoro::Task<Result<Task>> forceComplete(QString) override {
        co_return Success<Task>{page_.items.value(0)};
    }

    // Every read the views made: a rebuild asks once.
    std::int64_t fetches = 0;

private:
    PaginatedTasks page_;
};

struct TaskStateBench {
    explicit TaskStateBench(int rows)
        : repository(std::make_shared<ReadyTaskRepository>(rows)),
          container({taskRepositoryProvider.overrideWithValue(repository)}) {
        listen(myTasksNotifierProvider(TaskScope::mine));
        listen(taskListNotifierProvider(TaskScope::mine));
        listen(loadedTasksProvider(TaskScope::mine));
    }
    template <class P> void listen(const P& provider) {
        subscriptions.push_back(container.listen(provider, [] {}));
    }
    TaskListNotifier& mine() { return container.read(taskListNotifierProvider(TaskScope::mine)); }

    std::shared_ptr<ReadyTaskRepository> repository;
    ProviderContainer container;
    std::vector<ProviderSubscription> subscriptions;
};

void BM_ApplyRowChangeOn3000Rows(benchmark::State& state) {
    TaskStateBench bench(3000);
    if (!bench.mine().state().hasValue() || bench.mine().state().value().tasks.size() != 3000) {
        state.SkipWithError("the list did not load");
        return;
    }
    Task changed = bench.mine().state().value().tasks.at(1500);
    int step = 0;
    for (auto _ : state) {
        changed.boardStatus = step++ % 2 ? Lane::todo : Lane::ongoing;
        bench.mine().applyRowChange(changed);
    }
    benchmark::DoNotOptimize(bench.container.read(loadedTasksProvider(TaskScope::mine)).size());
}
BENCHMARK(BM_ApplyRowChangeOn3000Rows)->Unit(benchmark::kMicrosecond);

// The sync needs a Ref: a provider that lives for the bench hands its own.
struct SyncHost {
    Ref* ref = nullptr;
};

void BM_SyncTaskChangeTenLive(benchmark::State& state) {
    TaskStateBench bench(30);
    bench.listen(taskListNotifierProvider(TaskScope::createdByMe));
    bench.listen(taskSummaryProvider);
    bench.listen(taskByIdProvider(QStringLiteral("100000")));
    for (const Lane lane :
         {Lane::pending, Lane::todo, Lane::ongoing, Lane::completed, Lane::rejected}) {
        bench.listen(taskBoardLaneProvider({TaskScope::mine, lane}));
    }
    bench.listen(taskBoardLaneProvider({TaskScope::createdByMe, Lane::pending}));
    SyncHost host;
    const Provider<int> syncHostProvider([&host](Ref& ref) {
        host.ref = &ref;
        return 0;
    });
    bench.listen(syncHostProvider);
    Task changed = bench.mine().state().value().tasks.at(0);
    int step = 0;
    const std::int64_t before = bench.repository->fetches;
    for (auto _ : state) {
        changed.boardStatus = step++ % 2 ? Lane::todo : Lane::ongoing;
        TaskChangeSync(*host.ref).syncTaskChange(changed);
    }
    // Nine views load again per sync; the mine list is patched.
    state.counters["reloads"] =
        double(bench.repository->fetches - before) / double(state.iterations());
}
BENCHMARK(BM_SyncTaskChangeTenLive)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

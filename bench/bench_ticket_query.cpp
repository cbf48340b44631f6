// The list query as the ticket providers compare it: 10,000 queries, as a page of lanes and
// filters would make them, hashed and compared with a neighbour. Goal: both under 2 ms.
// Run: ./bench_ticket_query

#include "features/request_ticket/domain/entities/work_request_query.h"

#include <QDate>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Queries that differ in one filter or another, some with equal neighbours.
std::vector<WorkRequestQuery> tenThousandQueries() {
    std::vector<WorkRequestQuery> queries;
    queries.reserve(10000);
    const QDate from(2026, 12, 1);
    for (int i = 0; i < 10000; ++i) {
        WorkRequestQuery query;
        if (i % 3 == 0) {
            query.search = QStringLiteral("laptop %1").arg(i % 17);
        }
        if (i % 4 == 0) {
            query.createdBy = QStringLiteral("u-%1").arg(i % 23);
        }
        query.status = static_cast<WorkRequestStatus>(i % 8);
        if (i % 5 != 0) {
            query.priority = static_cast<WorkRequestPriority>(i % 4);
        }
        if (i % 6 == 0) {
            query.createdFrom = from.addDays(i % 30);
            query.createdTo = from.addDays(i % 30 + 7);
        }
        if (i % 2 == 0) {
            query.lanes.insert(WorkRequestLane::external);
        }
        if (i % 7 == 0) {
            query.lanes.insert(WorkRequestLane::internal);
        }
        query.boardStatus = static_cast<WorkRequestBoardStatus>(i % 5);
        query.page = 1 + i % 3;
        queries.push_back(query);
    }
    return queries;
}

void BM_HashTenThousandQueries(benchmark::State& state) {
    const std::vector<WorkRequestQuery> queries = tenThousandQueries();
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const WorkRequestQuery& query : queries) {
            sum += qHash(query);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HashTenThousandQueries)->Unit(benchmark::kMicrosecond);

void BM_CompareTenThousandQueries(benchmark::State& state) {
    const std::vector<WorkRequestQuery> queries = tenThousandQueries();
    // Each against a copy of itself (the full comparison) and against its neighbour.
    const std::vector<WorkRequestQuery> copies = queries;
    for (auto _ : state) {
        int equal = 0;
        for (std::size_t i = 0; i < queries.size(); ++i) {
            equal += queries[i] == copies[i];
            equal += queries[i] == queries[(i + 1) % queries.size()];
        }
        benchmark::DoNotOptimize(equal);
    }
}
BENCHMARK(BM_CompareTenThousandQueries)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

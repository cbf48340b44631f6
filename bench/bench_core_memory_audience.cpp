// The department order of the core memory audience controls and the tag filters of the tag
// screens. Goals: orderDepartmentsDepthFirst over 5,000 departments under 2 ms; a keystroke's
// tag filter (the tags page's visible tags, the choosers' shown tags, the search page's search)
// over 2,000 tags under 1 ms each.

#include "features/announcement/presentation/offered/announcement_tag_section.h"
#include "features/announcement/presentation/providers/announcement_tag_list_notifier.h"
#include "features/announcement/presentation/providers/announcement_tag_search_notifier.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

// A company tree: ten top departments, each a fan of children five levels deep, listed
// children first (the worst input order), with a few whose parent is not listed.
QList<Department> departments(int count) {
    QList<Department> rows;
    rows.reserve(count);
    for (int i = count - 1; i >= 0; --i) {
        Department row;
        row.id = QStringLiteral("d%1").arg(i);
        row.name = QStringLiteral("Department %1").arg(i);
        if (i >= 10) {
            row.parentId = i % 97 == 0 ? QStringLiteral("gone-%1").arg(i)
                                       : QStringLiteral("d%1").arg((i - 10) / 4);
        }
        rows.append(row);
    }
    return rows;
}

QList<AnnouncementTag> tags(int count) {
    QList<AnnouncementTag> rows;
    rows.reserve(count);
    // As the server's ISO texts read: instants in UTC.
    const QDateTime first(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        rows.append({QStringLiteral("t%1").arg(i),
                     QStringLiteral("%1 tag %2").arg(i % 3 ? "Payroll" : "Urgent").arg(i),
                     first.addSecs(qint64(i) * 3600 * 5)});
    }
    return rows;
}

void BM_OrderDepartmentsDepthFirst(benchmark::State& state) {
    const QList<Department> input = departments(int(state.range(0)));
    for (auto _ : state) {
        QList<Department> ordered = orderDepartmentsDepthFirst(input);
        benchmark::DoNotOptimize(ordered);
    }
}
BENCHMARK(BM_OrderDepartmentsDepthFirst)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_TagsPageVisibleTags(benchmark::State& state) {
    AnnouncementTagListState list;
    list.tags = tags(int(state.range(0)));
    list.searchQuery = QStringLiteral("payroll tag 1");
    list.filterStartDate = QDate(2025, 2, 1);
    list.filterEndDate = QDate(2025, 12, 31);
    for (auto _ : state) {
        QList<AnnouncementTag> shown = list.visibleTags();
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_TagsPageVisibleTags)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ChooserShownTags(benchmark::State& state) {
    const QList<AnnouncementTag> list = tags(int(state.range(0)));
    for (auto _ : state) {
        announcement_tag_choice::Shown shown =
            announcement_tag_choice::shownFor(list, QStringLiteral(" urgent tag 19"));
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ChooserShownTags)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_TagSearch(benchmark::State& state) {
    const QList<AnnouncementTag> list = tags(int(state.range(0)));
    for (auto _ : state) {
        QList<AnnouncementTag> found = AnnouncementTagSearchNotifier::matching(
            list, QStringLiteral("tag 4"), QDate(2025, 3, 1), QDate(2025, 9, 30));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TagSearch)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

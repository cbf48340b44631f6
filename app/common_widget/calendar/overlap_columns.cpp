/*
 * Places overlapping spans side by side: taken in order of start, each goes into the first column
 * free at its start, and a group of spans linked by overlap shares one column count.
 */
#include "common_widget/calendar/overlap_columns.h"

#include <algorithm>
#include <numeric>

std::vector<OverlapPlacement> layOutOverlapColumns(const std::vector<OverlapSpan>& spans) {
    std::vector<OverlapPlacement> placements(spans.size());
    std::vector<int> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&spans](int a, int b) { return spans[a].start < spans[b].start; });
    std::size_t groupBegin = 0;
    qint64 groupEnd = 0;
    bool inGroup = false;
    std::vector<qint64> columnEnds;
    const auto closeGroup = [&](std::size_t end) {
        for (std::size_t i = groupBegin; i < end; ++i) {
            placements[order[i]].columns = int(columnEnds.size());
        }
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        const OverlapSpan& span = spans[order[i]];
        // Touching spans don't overlap: a start equal to the group's end opens a new group.
        if (!inGroup || span.start >= groupEnd) {
            closeGroup(i);
            groupBegin = i;
            columnEnds.clear();
            inGroup = true;
            groupEnd = span.end;
        }
        std::size_t column = 0;
        // Spans 0-10, 5-15 and 10-20 get columns 0, 1 and 0, as the first column is free again at
        // 10; all three get `columns` 2.
        while (column < columnEnds.size() && columnEnds[column] > span.start) {
            ++column;
        }
        if (column == columnEnds.size()) {
            columnEnds.push_back(span.end);
        } else {
            columnEnds[column] = span.end;
        }
        placements[order[i]].column = int(column);
        groupEnd = std::max(groupEnd, span.end);
    }
    closeGroup(order.size());
    return placements;
}

#pragma once

#include <QtGlobal>

#include <vector>

// Where a tile of a time line goes when tiles overlap: `column` of `columns` side by side.
struct OverlapPlacement {
    int column = 0;
    int columns = 1;
};

// One tile's extent on the time line, in any unit; `end` after `start`.
struct OverlapSpan {
    qint64 start = 0;
    qint64 end = 0;
};

// Tiles that overlap, directly or through a chain, share the width as one group, each in the
// first column free at its start; ties keep the given order. The result is in `spans`' order.
std::vector<OverlapPlacement> layOutOverlapColumns(const std::vector<OverlapSpan>& spans);

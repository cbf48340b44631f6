#pragma once

#include "core/types/page_meta.h"
#include "features/conversation/data/models/core_memory_model.h"

#include <QList>

// One page of core memories. The rows keep the server's objects so that a caller can
// cache them.
struct PaginatedCoreMemories {
    QList<CoreMemoryModel> memories;
    PageMeta meta;

    bool hasNext() const { return meta.hasNextPage(); }

    bool operator==(const PaginatedCoreMemories&) const = default;
};

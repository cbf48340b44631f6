#pragma once

#include "core/types/page_meta.h"
#include "features/conversation/data/models/core_memory_model.h"

#include <QList>

struct CoreMemoryListResponse {
    QList<CoreMemoryModel> memories;
    PageMeta meta;
};

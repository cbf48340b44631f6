#pragma once

#include "features/conversation/domain/entities/core_memory_sync_result.h"

class QJsonObject;

struct CoreMemorySyncResponseModel : CoreMemorySyncResult {
    // The page may come wrapped once in "data"; its "data" list holds the changes
    // (non-object entries skipped). Throws JsonShapeError when a memory is malformed.
    static CoreMemorySyncResponseModel fromJson(const QJsonObject& json);
    CoreMemorySyncResult toEntity() const { return *this; }
};

#pragma once

#include "features/conversation/domain/entities/core_memory_author.h"

class QJsonObject;

struct CoreMemoryAuthorModel : CoreMemoryAuthor {
    // Null "id"/"name" give ""; throws JsonShapeError when a key holds something
    // other than text.
    static CoreMemoryAuthorModel fromJson(const QJsonObject& json);
};

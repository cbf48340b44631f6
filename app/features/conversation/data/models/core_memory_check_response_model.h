#pragma once

#include "features/conversation/domain/entities/core_memory_check_result.h"

class QJsonObject;

struct CoreMemoryCheckResponseModel : CoreMemoryCheckResult {
    // A "data" object is read instead. Never throws: a value of another kind counts as
    // absent.
    static CoreMemoryCheckResponseModel fromJson(const QJsonObject& json);
    CoreMemoryCheckResult toEntity() const { return *this; }
};

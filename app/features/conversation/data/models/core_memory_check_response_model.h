#pragma once

#include "features/conversation/domain/entities/core_memory_check_result.h"

class QJsonObject;
struct SocketCheckResult;

struct CoreMemoryCheckResponseModel : CoreMemoryCheckResult {
    // A "data" object is read instead. Never throws: a value of another kind counts as
    // absent.
    static CoreMemoryCheckResponseModel fromJson(const QJsonObject& json);
    // A reply the socket family has already read.
    static CoreMemoryCheckResponseModel fromSocketCheck(const SocketCheckResult& result);
    CoreMemoryCheckResult toEntity() const { return *this; }
};

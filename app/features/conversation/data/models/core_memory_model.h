#pragma once

#include "features/conversation/domain/entities/core_memory.h"

#include <QJsonObject>

// A core memory with the object it was read from.
struct CoreMemoryModel : CoreMemory {
    // The server's object (after unwrapping "data"); the cache stores it. Not part of
    // equality.
    QJsonObject raw;

    // Throws JsonShapeError when a text or boolean key holds another kind of value.
    static CoreMemoryModel fromJson(const QJsonObject& json);

    bool operator==(const CoreMemoryModel& other) const {
        return static_cast<const CoreMemory&>(*this) == other;
    }
};

/*
 * Maps the memory type to its wire text; anything but announcement gives "memory".
 */
#include "features/conversation/domain/entities/core_memory_type.h"

QString coreMemoryTypeWire(CoreMemoryType type) {
    return type == CoreMemoryType::announcement ? QStringLiteral("announcement")
                                                : QStringLiteral("memory");
}

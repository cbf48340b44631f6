/*
 * Names the two memory types and declares their mapping to wire text.
 */
#pragma once

#include <QString>

enum class CoreMemoryType { memory, announcement };

// "memory", "announcement".
QString coreMemoryTypeWire(CoreMemoryType type);

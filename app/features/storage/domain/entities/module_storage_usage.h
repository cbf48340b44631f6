#pragma once

#include "features/storage/domain/entities/storage_type_usage.h"

// One module's share of a member's storage.
struct ModuleStorageUsage {
    StorageModule module = StorageModule::chat;
    bool clearable = false;
    qint64 totalBytes = 0;
    StorageBreakdown byDataType;

    bool operator==(const ModuleStorageUsage&) const = default;
};

#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes the cached core memories and their sync cursor.
class CoreMemoryCacheCleaner final : public OperationCleaner {
public:
    explicit CoreMemoryCacheCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("core_memory_cache"),
                           QStringLiteral("CoreMemoryCacheCleaner"), std::move(clearAll)) {}
};

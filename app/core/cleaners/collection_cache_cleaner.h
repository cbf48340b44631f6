#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes the cached collections and their sync cursor.
class CollectionCacheCleaner final : public OperationCleaner {
public:
    explicit CollectionCacheCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("collection_cache"),
                           QStringLiteral("CollectionCacheCleaner"), std::move(clearAll)) {}
};

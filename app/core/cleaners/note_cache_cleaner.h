#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes the cached notes and their sync cursor.
class NoteCacheCleaner final : public OperationCleaner {
public:
    explicit NoteCacheCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("note_cache"), QStringLiteral("NoteCacheCleaner"),
                           std::move(clearAll)) {}
};

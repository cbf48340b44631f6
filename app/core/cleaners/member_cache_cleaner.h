#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes the cached company members and their sync cursor.
class MemberCacheCleaner final : public OperationCleaner {
public:
    explicit MemberCacheCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("member_cache"), QStringLiteral("MemberCacheCleaner"),
                           std::move(clearAll)) {}
};

#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes the cached AI mention keywords and their sync cursor.
class MentionableKeywordsCacheCleaner final : public OperationCleaner {
public:
    explicit MentionableKeywordsCacheCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("mentionable_keywords_cache"),
                           QStringLiteral("MentionableKeywordsCacheCleaner"), std::move(clearAll)) {
    }
};

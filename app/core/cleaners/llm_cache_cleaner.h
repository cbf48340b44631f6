#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes the cached AI chat sessions and their messages.
class LlmCacheCleaner final : public OperationCleaner {
public:
    explicit LlmCacheCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("llm_cache"), QStringLiteral("LlmCacheCleaner"),
                           std::move(clearAll)) {}
};

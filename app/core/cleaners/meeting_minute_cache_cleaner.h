#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes the cached meeting minutes and their sync cursor.
class MeetingMinuteCacheCleaner final : public OperationCleaner {
public:
    explicit MeetingMinuteCacheCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("meeting_minute_cache"),
                           QStringLiteral("MeetingMinuteCacheCleaner"), std::move(clearAll)) {}
};

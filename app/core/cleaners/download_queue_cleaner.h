/*
 * Moves the abandon operation it is given into the base class along with two fixed strings, and
 * defines nothing further.
 */
#pragma once

#include "core/cleaners/operation_cleaner.h"

// Abandons every queued and running attachment download.
class DownloadQueueCleaner final : public OperationCleaner {
public:
    explicit DownloadQueueCleaner(StoreClearOperation abandonAll)
        : OperationCleaner(QStringLiteral("attachment_download_queue"),
                           QStringLiteral("DownloadQueueCleaner"), std::move(abandonAll)) {}
};

#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes the downloaded attachment files and their records.
class DownloadedAttachmentsCleaner final : public OperationCleaner {
public:
    explicit DownloadedAttachmentsCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("downloaded_attachments"),
                           QStringLiteral("DownloadedAttachmentsCleaner"), std::move(clearAll)) {}
};

/*
 * Holds used and total bytes with their split by type; a total of 0 gives fraction 0.
 */
#pragma once

#include "features/storage/domain/entities/storage_type_usage.h"

// The company's storage as a whole.
struct StorageOverview {
    qint64 usedBytes = 0;
    qint64 totalBytes = 0;
    StorageBreakdown byDataType;

    double usedFraction() const { return storageUsedFraction(usedBytes, totalBytes); }
    bool operator==(const StorageOverview&) const = default;
};

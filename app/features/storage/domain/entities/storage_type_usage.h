#pragma once

#include "features/storage/domain/entities/storage_enums.h"

#include <QList>
#include <QtGlobal>

#include <algorithm>

struct StorageTypeUsage {
    StorageFileType type = StorageFileType::documents;
    qint64 bytes = 0;

    bool operator==(const StorageTypeUsage&) const = default;
};

// Always five entries, one per type in `storageFileTypes` order (the readers make it so).
using StorageBreakdown = QList<StorageTypeUsage>;

// `used` / `total` clamped to 0..1; 0 without a total.
inline double storageUsedFraction(qint64 used, qint64 total) {
    if (total < 1) {
        return 0.0;
    }
    return std::clamp(static_cast<double>(used) / static_cast<double>(total), 0.0, 1.0);
}

#pragma once

#include "features/storage/domain/entities/storage_type_usage.h"

#include <QString>

// One day or month of the usage report; the label is never empty.
struct StorageUsagePoint {
    QString label;
    StorageBreakdown byDataType;

    bool operator==(const StorageUsagePoint&) const = default;
};

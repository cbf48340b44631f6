#pragma once

#include "features/storage/domain/entities/storage_type_usage.h"

#include <QString>

#include <optional>

// One member's line of the top-users list. In the list `quotaBytes` is the company's total
// storage, so the fraction is the member's share of the company quota.
struct MemberStorageUsage {
    QString memberId;
    qint64 rank = 0;
    QString name;
    QString profileUrl;
    std::optional<QString> department;
    QString role;
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;

    double usedFraction() const { return storageUsedFraction(usedBytes, quotaBytes); }
    bool operator==(const MemberStorageUsage&) const = default;
};

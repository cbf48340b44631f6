#pragma once

#include "features/storage/domain/entities/member_storage_detail.h"
#include "features/storage/domain/entities/module_storage_usage.h"
#include "features/storage/domain/entities/storage_overview.h"
#include "features/storage/domain/entities/storage_usage_point.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

// Readers of the "/storage" replies. Numbers may come as text, and missing or malformed
// figures read as 0.

// An integer as it is, another number truncated, a decimal text parsed; anything else 0.
qint64 readBytes(const QJsonValue& value);
// The five types in fixed order; unknown keys are ignored and a later key for the same type
// wins. Anything but a map gives all zeros.
StorageBreakdown parseBreakdown(const QJsonValue& value);

class StorageOverviewModel {
public:
    static StorageOverview toEntity(const QJsonObject& object);
};

class StorageUsageReportModel {
public:
    // Nothing for a row without a label.
    static std::optional<StorageUsagePoint> toEntity(const QJsonObject& row);
};

// Throws std::invalid_argument when `profile_url`, `department` or `role` holds something
// other than text, which fails the whole reply.
class MemberStorageModel {
public:
    // A missing or zero `rank` takes `fallbackRank`.
    static MemberStorageUsage rowToEntity(const QJsonObject& row, qint64 fallbackRank,
                                          qint64 quotaBytes);
    static MemberStorageDetail detailToEntity(const QJsonObject& object, qint64 quotaBytes);
    // Unknown sections and non-map elements are skipped; the server's order is kept.
    static QList<ModuleStorageUsage> sectionsToEntities(const QJsonObject& object);
};

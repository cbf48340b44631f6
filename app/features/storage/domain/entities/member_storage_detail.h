/*
 * Pairs one member's usage line with its split by file type.
 */
#pragma once

#include "features/storage/domain/entities/member_storage_usage.h"

struct MemberStorageDetail {
    MemberStorageUsage usage;
    StorageBreakdown byDataType;

    bool operator==(const MemberStorageDetail&) const = default;
};

#pragma once

#include "core/types/page_meta.h"
#include "features/storage/domain/entities/member_storage_usage.h"

#include <QList>

#include <optional>

// One page of the top-users list; the counts are there only when the server sent them.
struct PaginatedMemberStorage {
    QList<MemberStorageUsage> members;
    PageMeta meta;
    std::optional<qint64> internalCount;
    std::optional<qint64> externalCount;

    bool operator==(const PaginatedMemberStorage&) const = default;
};

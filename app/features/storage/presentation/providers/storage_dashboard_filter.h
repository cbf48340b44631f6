#pragma once

#include "features/storage/domain/entities/storage_enums.h"

#include <QString>

#include <optional>

// What the dashboard's report and member list show. The search is kept as typed; the
// request trims it.
struct StorageDashboardFilter {
    StorageRange range = StorageRange::daily;
    QString search;
    StorageMemberType memberType = StorageMemberType::internal;
    int page = 1;

    StorageDashboardFilter copyWith(std::optional<StorageRange> nextRange = std::nullopt,
                                    std::optional<QString> nextSearch = std::nullopt,
                                    std::optional<StorageMemberType> nextType = std::nullopt,
                                    std::optional<int> nextPage = std::nullopt) const {
        return {nextRange.value_or(range), nextSearch.value_or(search),
                nextType.value_or(memberType), nextPage.value_or(page)};
    }
    bool operator==(const StorageDashboardFilter&) const = default;
};

// The part of the filter the member list depends on.
struct StorageMemberQuery {
    QString search;
    int page = 1;
    StorageMemberType memberType = StorageMemberType::internal;

    bool operator==(const StorageMemberQuery&) const = default;
};

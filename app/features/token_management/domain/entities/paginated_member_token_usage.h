#pragma once

#include "core/types/page_meta.h"
#include "features/token_management/domain/entities/member_token_usage.h"

#include <QList>

// One page of the member list, rows in the server's order.
struct PaginatedMemberTokenUsage {
    QList<MemberTokenUsage> items;
    PageMeta meta;

    bool operator==(const PaginatedMemberTokenUsage&) const = default;
};

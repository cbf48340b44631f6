#pragma once

#include "core/types/page_meta.h"
#include "features/member/domain/entities/company_member.h"

#include <QList>

// One page of members, in the server's order.
struct CompanyMemberListResponse {
    QList<CompanyMember> members;
    PageMeta meta;

    // No members; page 1 of 1, size 0, total 0, no next page.
    static CompanyMemberListResponse empty() {
        return CompanyMemberListResponse{{}, PageMeta{1, 1, 0, 0, false}};
    }

    bool operator==(const CompanyMemberListResponse&) const = default;
};

#pragma once

#include "features/member/domain/entities/company_member_list_response.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// One page of the member table per filter.
struct CompanyMembersQuery {
    int page = 1;
    std::optional<QString> role;
    std::optional<QString> search;
    std::optional<QString> status;

    bool operator==(const CompanyMembersQuery&) const = default;
};

inline size_t qHash(const CompanyMembersQuery& query, size_t seed = 0) {
    return qHashMulti(seed, query.page, query.role.value_or(QString()),
                      query.search.value_or(QString()), query.status.value_or(QString()));
}

// One page of GET "/company/member-list" (no conversation left out); fails with an
// ApiMessageException carrying the data source's text.
class CompanyMembersPageNotifier : public AsyncNotifier<CompanyMemberListResponse> {
public:
    explicit CompanyMembersPageNotifier(CompanyMembersQuery query) : query_(std::move(query)) {}

protected:
    QCoro::Task<CompanyMemberListResponse> build(Ref& ref) override;

private:
    CompanyMembersQuery query_;
};

#pragma once

#include "features/member/domain/entities/company_member.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

#include <memory>

class MemberRemoteDataSource;

// Needs the DEFAULT_URL build setting; building it fails with the settings' missing-setting
// error without it.
extern const Provider<std::shared_ptr<MemberRemoteDataSource>> memberRemoteDataSourceProvider;

// The current company's active members, straight from the server's roster (GET
// "/company/member-list/select" with `status` "active") on every build: the roster cache
// and its sync replace this when the member feature lands. A failed load fails with an
// ApiMessageException carrying the server's message.
class CompanySelectMembersNotifier : public AsyncNotifier<QList<CompanyMember>> {
public:
    static constexpr char logName[] = "CompanySelectMembers";

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref& ref) override;
};

// Disposed 30 s after its last listener; invalidating it loads it again.
extern const AsyncNotifierProvider<CompanySelectMembersNotifier> companySelectMembersProvider;

#pragma once

#include "features/member/domain/entities/company_member.h"
#include "features/member/presentation/providers/company_select_members_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

#include <memory>

class MemberLocalDataSource;
class MemberRemoteDatasource;
class MemberRepository;

// Kept for the session: the roster cache over the application database.
extern const Provider<std::shared_ptr<MemberLocalDataSource>> memberLocalDataSourceProvider;
// Kept for the session. Needs the DEFAULT_URL build setting; building it fails with the
// settings' missing-setting error without it.
extern const Provider<std::shared_ptr<MemberRemoteDatasource>> memberRemoteDatasourceProvider;
// Kept for the session: MemberRepositoryImpl over the two above and the realtime socket.
extern const Provider<std::shared_ptr<MemberRepository>> memberRepositoryProvider;

// The current company's active members (see CompanySelectMembersNotifier). Disposed 30 s
// after its last listener; invalidating it builds it again from the cache.
extern const AsyncNotifierProvider<CompanySelectMembersNotifier> companySelectMembersProvider;

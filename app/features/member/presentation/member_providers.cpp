/*
 * Wires up the company member data layer: a cache source over the application database and a
 * remote source feed one repository, together with the realtime service. The select-members
 * notifier is registered beside them as the only auto-disposed provider here.
 */
#include "features/member/presentation/member_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/reverb_providers.h"
#include "features/member/data/datasources/member_local_data_source.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/data/repositories/member_repository_impl.h"
#include "framework/state/ref.h"
#include "shared/env.h"

const Provider<std::shared_ptr<MemberLocalDataSource>> memberLocalDataSourceProvider(
    [](Ref& ref) {
        const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
        return std::make_shared<MemberLocalDataSource>(db->cachedCompanyMembersDao());
    },
    {.name = "memberLocalDataSource"});

const Provider<std::shared_ptr<MemberRemoteDatasource>> memberRemoteDatasourceProvider(
    [](Ref& ref) {
        // The result is dropped on purpose: the call makes a missing setting fail here, before a
        // datasource is built.
        Env::defaultUrl();
        return std::make_shared<MemberRemoteDatasource>(BaseAPIService::shared(), ref.timeSource());
    },
    {.name = "memberRemoteDatasource"});

const Provider<std::shared_ptr<MemberRepository>> memberRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<MemberRepository> {
        // The lambda spells out its return type so that the implementation is handed out as the
        // MemberRepository interface.
        return std::make_shared<MemberRepositoryImpl>(
            ref.watch(memberRemoteDatasourceProvider), ref.watch(reverbServiceProvider),
            ref.watch(memberLocalDataSourceProvider), ref.timeSource());
    },
    {.name = "memberRepository"});

const AsyncNotifierProvider<CompanySelectMembersNotifier>
    companySelectMembersProvider({.name = "companySelectMembers", .autoDispose = true});

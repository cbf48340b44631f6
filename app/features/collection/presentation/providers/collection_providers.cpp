/*
 * Wires the collection feature together: a remote and a local data source feed the repository, and
 * the use cases are built over that repository. Two further providers hold the current company's
 * id and the collection opened last. Builders that depend on another provider take it with
 * ref.watch, so a replaced dependency reaches what is built on it.
 */
#include "features/collection/presentation/providers/collection_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/collection/data/datasources/collection_local_data_source.h"
#include "features/collection/data/datasources/collection_remote_datasource.h"
#include "features/collection/data/repositories/collection_repository_impl.h"
#include "features/collection/domain/usecases/collection_use_cases.h"
#include "features/company/presentation/current_company_providers.h"
#include "shared/env.h"

namespace {

// Makes the provider of a use case whose constructor takes the repository and nothing else; one
// with further dependencies needs its own builder. The lambda captures nothing, and the name goes
// into the options alone.
template <class UseCase> Provider<std::shared_ptr<UseCase>> collectionUseCase(const char* name) {
    return Provider<std::shared_ptr<UseCase>>(
        [](Ref& ref) { return std::make_shared<UseCase>(ref.watch(collectionRepositoryProvider)); },
        {.name = name});
}

} // namespace

const Provider<std::shared_ptr<CollectionRemoteDatasource>> collectionRemoteDatasourceProvider(
    [](Ref&) {
        // The returned value is not used. The call stands here so that the need for the build
        // setting shows when the data source is built and not at its first request.
        Env::defaultUrl();
        return std::make_shared<CollectionRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "collectionRemoteDatasource"});

const Provider<std::shared_ptr<CollectionLocalDataSource>> collectionLocalDatasourceProvider(
    [](Ref& ref) {
        // The data source is given the collections DAO alone, not the whole database.
        const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
        return std::make_shared<CollectionLocalDataSource>(db->cachedCollectionsDao());
    },
    {.name = "collectionLocalDatasource"});

const Provider<std::shared_ptr<CollectionRepository>> collectionRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CollectionRepository> {
        // The lambda's declared return type turns the implementation into the interface, so
        // readers of the provider depend on CollectionRepository only.
        return std::make_shared<CollectionRepositoryImpl>(
            ref.watch(collectionRemoteDatasourceProvider),
            ref.watch(collectionLocalDatasourceProvider), ref.watch(reverbServiceProvider));
    },
    {.name = "collectionRepository"});

const Provider<std::shared_ptr<GetCollectionsUseCase>> getCollectionsUseCaseProvider =
    collectionUseCase<GetCollectionsUseCase>("getCollectionsUseCase");
const Provider<std::shared_ptr<GetCollectionDetailUseCase>> getCollectionDetailUseCaseProvider =
    collectionUseCase<GetCollectionDetailUseCase>("getCollectionDetailUseCase");
const Provider<std::shared_ptr<CreateCollectionUseCase>> createCollectionUseCaseProvider =
    collectionUseCase<CreateCollectionUseCase>("createCollectionUseCase");
const Provider<std::shared_ptr<UpdateCollectionUseCase>> updateCollectionUseCaseProvider =
    collectionUseCase<UpdateCollectionUseCase>("updateCollectionUseCase");
const Provider<std::shared_ptr<DeleteCollectionUseCase>> deleteCollectionUseCaseProvider =
    collectionUseCase<DeleteCollectionUseCase>("deleteCollectionUseCase");
const Provider<std::shared_ptr<AddConversationToCollectionUseCase>>
    addConversationToCollectionUseCaseProvider =
        collectionUseCase<AddConversationToCollectionUseCase>("addConversationToCollectionUseCase");
const Provider<std::shared_ptr<RemoveConversationFromCollectionUseCase>>
    removeConversationFromCollectionUseCaseProvider =
        collectionUseCase<RemoveConversationFromCollectionUseCase>(
            "removeConversationFromCollectionUseCase");

const Provider<QString> collectionCompanyIdProvider(
    [](Ref& ref) {
        const std::optional<Company>& company = ref.watch(currentCompanyProvider);
        // Two cases end in the same empty string: no current company, and a company that has no id
        // yet. Readers cannot tell them apart.
        return company ? company->id.value_or(QString()) : QString();
    },
    {.name = "collectionCompanyId", .autoDispose = true});

const NotifierProvider<ValueNotifier<std::optional<QString>>>
    lastOpenedCollectionIdProvider({.name = "lastOpenedCollectionId", .autoDispose = true});

// The cached rows and the sync cursor of a collection are both found by this exact string: id "42"
// gives "collection:42". With another prefix, eviction and read marks would miss rows stored under
// the old one.
QString collectionListType(const QString& collectionId) {
    return QStringLiteral("collection:") + collectionId;
}

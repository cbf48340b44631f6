/*
 * Wires the notes data layer as a graph of providers: the repository factory watches both data
 * sources and the socket service, and the local source watches the database. The factories reach
 * one another only through `ref`, so a replaced dependency flows down to the repository. Each
 * hands out a shared_ptr, so a holder keeps its object alive even after a newer one is built.
 */
#include "features/notes/presentation/providers/note_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/reverb_providers.h"
#include "features/notes/data/datasources/note_local_data_source.h"
#include "features/notes/data/datasources/note_remote_datasource.h"
#include "features/notes/data/repositories/note_repository_impl.h"
#include "features/notes/data/services/note_draft_persistence_service.h"
#include "shared/env.h"

const Provider<std::shared_ptr<NoteRemoteDatasource>> noteRemoteDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<NoteRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "noteRemoteDatasource"});

const Provider<std::shared_ptr<NoteLocalDataSource>> noteLocalDataSourceProvider(
    [](Ref& ref) {
        const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
        return std::make_shared<NoteLocalDataSource>(db->cachedNotesDao());
    },
    {.name = "noteLocalDataSource"});

const Provider<std::shared_ptr<NoteRepository>> noteRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<NoteRepository> {
        // The lambda's declared return type is the interface: the concrete class is converted
        // here, and consumers depend on NoteRepository alone.
        return std::make_shared<NoteRepositoryImpl>(
            ref.watch(noteRemoteDatasourceProvider), ref.watch(noteLocalDataSourceProvider),
            ref.watch(reverbServiceProvider), ref.timeSource());
    },
    {.name = "noteRepository"});

const Provider<std::shared_ptr<NoteDraftPersistenceService>>
    noteDraftServiceProvider([](Ref&) { return std::make_shared<NoteDraftPersistenceService>(); },
                             {.name = "noteDraftService"});

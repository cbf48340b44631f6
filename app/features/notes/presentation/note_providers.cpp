/*
 * Supplies the note repository, built over the shared API service, to whatever reads it through a
 * provider container.
 */
#include "features/notes/presentation/note_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/notes/data/repositories/note_repository.h"
#include "shared/env.h"

const Provider<std::shared_ptr<NoteRepository>> noteRepositoryProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<NoteRepository>(BaseAPIService::shared());
    },
    {.name = "noteRepository"});

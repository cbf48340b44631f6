#include "features/contact_book/presentation/contact_book_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/contact_book/data/repositories/contact_book_repository.h"
#include "shared/env.h"

const Provider<std::shared_ptr<ContactBookRepository>> contactBookRepositoryProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<ContactBookRepository>(BaseAPIService::shared());
    },
    {.name = "contactBookRepository"});

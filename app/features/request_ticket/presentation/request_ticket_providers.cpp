#include "features/request_ticket/presentation/request_ticket_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/request_ticket/data/request_ticket_repository.h"
#include "shared/env.h"

const Provider<std::shared_ptr<RequestTicketRepository>> requestTicketRepositoryProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<RequestTicketRepository>(BaseAPIService::shared());
    },
    {.name = "requestTicketRepository"});

const NotifierProvider<WorkRequestsRevisionNotifier>
    workRequestsRevisionProvider({.name = "workRequestsRevision"});

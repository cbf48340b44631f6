#include "features/request_ticket/presentation/request_ticket_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/types/api_message_exception.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "shared/env.h"

const Provider<std::shared_ptr<RequestTicketRepository>> requestTicketRepositoryProvider(
    [](Ref&) -> std::shared_ptr<RequestTicketRepository> {
        Env::defaultUrl();
        return std::make_shared<RequestTicketRepositoryImpl>(
            std::make_shared<RequestTicketRemoteDatasource>(BaseAPIService::shared()));
    },
    {.name = "requestTicketRepository"});

const NotifierProvider<WorkRequestsRevisionNotifier>
    workRequestsRevisionProvider({.name = "workRequestsRevision"});

QCoro::Task<QList<RequestTicketTemplateOption>>
RequestTicketTemplateOptionsNotifier::build(Ref& ref) {
    const std::shared_ptr<RequestTicketRepository> repository =
        ref.watch(requestTicketRepositoryProvider);
    QCoro::Task<Result<QList<RequestTicketTemplateOption>>> loading =
        repository->getTemplateOptions(catalogue_);
    const Result<QList<RequestTicketTemplateOption>> result = co_await loading;
    if (const auto* success = result.success()) {
        const QList<RequestTicketTemplateOption> options = success->data;
        co_return options;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProviderFamily<RequestTicketTemplateOptionsNotifier, RequestTicketCatalogue>
    requestTicketTemplateOptionsProvider({.name = "requestTicketTemplateOptions",
                                          .autoDispose = true});

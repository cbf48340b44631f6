/*
 * Wires the template feature together: a data source private to this file feeds the repository
 * provider, and the detail notifier loads one template through that repository. Two provider
 * families at the end give each key its own detail or form state.
 */
#include "features/ticket_template/presentation/ticket_template_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/types/api_message_exception.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "shared/env.h"

namespace {

const Provider<std::shared_ptr<TicketTemplateRemoteDatasource>> ticketTemplateDatasourceProvider(
    [](Ref&) {
        // The returned value is dropped; the call stands here so that the setting is read before
        // the data source is made.
        Env::defaultUrl();
        return std::make_shared<TicketTemplateRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "ticketTemplateDatasource"});

} // namespace

const Provider<std::shared_ptr<TicketTemplateRepository>> ticketTemplateRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<TicketTemplateRepository> {
        return std::make_shared<TicketTemplateRepositoryImpl>(
            ref.watch(ticketTemplateDatasourceProvider));
    },
    {.name = "ticketTemplateRepository"});

TicketTemplateDetailNotifier::TicketTemplateDetailNotifier(QString templateId)
    : templateId_(std::move(templateId)) {
}

QCoro::Task<TicketTemplateDetail> TicketTemplateDetailNotifier::build(Ref& ref) {
    const std::shared_ptr<TicketTemplateRepository> repository =
        ref.watch(ticketTemplateRepositoryProvider);
    QCoro::Task<Result<TicketTemplateDetail>> loading = repository->getTemplate(templateId_);
    const Result<TicketTemplateDetail> result = co_await loading;
    if (const auto* success = result.success()) {
        const TicketTemplateDetail detail = success->data;
        co_return detail;
    }
    // success() was null, so failure() is read without a check. Throwing turns the repository's
    // Result into the failure of this async build.
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProviderFamily<TicketTemplateDetailNotifier, QString>
    ticketTemplateDetailProvider({.name = "ticketTemplateDetail", .autoDispose = true});

// The missing key is a key too: std::nullopt names the new template's editor, apart from the
// editors keyed by a template id.
const NotifierProviderFamily<TicketTemplateFormNotifier, std::optional<QString>>
    ticketTemplateFormProvider({.name = "ticketTemplateForm", .autoDispose = true});

/*
 * Runs a template's archive or restore call and publishes its course as state: the busy id while
 * the call is in flight, then either success or the failure's message. Both public coroutines go
 * through run(), which admits one call at a time. A success also invalidates the template list
 * provider, so the list does not go on showing the template as it was.
 */
#include "features/ticket_template/presentation/providers/ticket_template_action_notifier.h"

#include "core/logging/dev_log.h"
#include "features/ticket_template/domain/repositories/ticket_template_repository.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/list/ticket_template_notifier.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"

TicketTemplateActionState TicketTemplateActionNotifier::build(Ref&) {
    return {};
}

QCoro::Task<void> TicketTemplateActionNotifier::archive(TicketTemplate ticketTemplate) {
    QCoro::Task<void> running = run(true, std::move(ticketTemplate));
    co_await running;
}

QCoro::Task<void> TicketTemplateActionNotifier::restore(TicketTemplate ticketTemplate) {
    QCoro::Task<void> running = run(false, std::move(ticketTemplate));
    co_await running;
}

void TicketTemplateActionNotifier::clearMessages() {
    // Keeps busyId, so clearing the messages during a call does not let a second call in.
    setState({.busyId = state().busyId, .error = std::nullopt, .succeeded = false});
}

QCoro::Task<void> TicketTemplateActionNotifier::run(bool archive, TicketTemplate ticketTemplate) {
    // A call made while another is in flight returns at once and leaves the state as it is.
    if (state().busyId) {
        co_return;
    }
    setState({.busyId = ticketTemplate.id, .error = std::nullopt, .succeeded = false});
    const std::shared_ptr<TicketTemplateRepository> repository =
        ref().read(ticketTemplateRepositoryProvider);
    // Taken before the await: the notifier may be gone when the reply comes, and then neither
    // ref() nor setState() may be used.
    const LifetimeToken alive = guard();
    QCoro::Task<Result<TicketTemplate>> action =
        archive ? repository->archiveTemplate(ticketTemplate.id)
                : repository->restoreTemplate(ticketTemplate.id);
    const Result<TicketTemplate> result = co_await action;
    if (!alive) {
        co_return;
    }
    if (result.success()) {
        ref().invalidate(ticketTemplateListProvider);
        setState({.busyId = std::nullopt, .error = std::nullopt, .succeeded = true});
        co_return;
    }
    const QString message = result.failure()->message;
    devLogAs<TicketTemplateActionNotifier>(QStringLiteral("Archive/restore failed: ") + message);
    setState({.busyId = std::nullopt, .error = message, .succeeded = false});
}

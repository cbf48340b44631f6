#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/presentation/list/ticket_template_list_state.h"
#include "features/ticket_template/presentation/list/ticket_template_notifier.h"
#include "features/ticket_template/presentation/providers/ticket_template_action_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

// The section's tab, filters and pane; forgotten when the section goes.
extern const NotifierProvider<TicketTemplateNotifier> ticketTemplateNotifierProvider;

// The archive and restore outcome of the section.
extern const NotifierProvider<TicketTemplateActionNotifier> ticketTemplateActionProvider;

// Only the tab and the applied query, kind and audience: the list is fetched again when, and
// only when, one of them changes.
extern const Provider<TicketTemplateListFetch> ticketTemplateListFetchProvider;

// The templates of the tab from the server; a failure fails with an ApiMessageException.
class TicketTemplateListNotifier : public AsyncNotifier<QList<TicketTemplate>> {
protected:
    QCoro::Task<QList<TicketTemplate>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<TicketTemplateListNotifier> ticketTemplateListProvider;

// The fetched list narrowed to the applied creation days.
extern const Provider<AsyncValue<QList<TicketTemplate>>> ticketTemplateVisibleRowsProvider;

namespace ticket_template_list_rules {
// `rows` narrowed by `range`: unchanged without dates; an error stays; no data yet loads.
AsyncValue<QList<TicketTemplate>> visibleRows(const AsyncValue<QList<TicketTemplate>>& rows,
                                              const TicketTemplateDateRange& range);
} // namespace ticket_template_list_rules

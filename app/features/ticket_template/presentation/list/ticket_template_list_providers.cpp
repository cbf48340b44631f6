/*
 * Wires the template list from filter state to visible rows. The section's state is split into two
 * small values: the server filters, which drive the fetch, and the applied dates, which only
 * narrow rows already fetched. ticketTemplateVisibleRowsProvider joins both branches again, so a
 * change of dates filters the list without another request.
 */
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"

#include "core/types/api_message_exception.h"
#include "features/ticket_template/domain/repositories/ticket_template_repository.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"

const NotifierProvider<TicketTemplateNotifier>
    ticketTemplateNotifierProvider({.name = "ticketTemplateNotifier", .autoDispose = true});

const NotifierProvider<TicketTemplateActionNotifier>
    ticketTemplateActionProvider({.name = "ticketTemplateAction", .autoDispose = true});

const Provider<TicketTemplateListFetch> ticketTemplateListFetchProvider(
    [](Ref& ref) {
        // Copies just four fields out of the watched state. Editing a draft or switching the pane
        // therefore gives a value equal to the previous one.
        const TicketTemplateListState& state = ref.watch(ticketTemplateNotifierProvider).state();
        return TicketTemplateListFetch{state.tab, state.appliedQuery, state.appliedKind,
                                       state.appliedAudience};
    },
    {.name = "ticketTemplateListFetch", .autoDispose = true});

namespace {

// Kept apart from the fetch filters because the dates are not part of the query sent to the
// repository.
const Provider<TicketTemplateDateRange> ticketTemplateDateRangeProvider(
    [](Ref& ref) {
        const TicketTemplateListState& state = ref.watch(ticketTemplateNotifierProvider).state();
        return TicketTemplateDateRange{state.appliedStartDate, state.appliedEndDate};
    },
    {.name = "ticketTemplateDateRange", .autoDispose = true});

} // namespace

// Both watches run before the first suspension, so the dependencies are registered before the
// request is awaited.
QCoro::Task<QList<TicketTemplate>> TicketTemplateListNotifier::build(Ref& ref) {
    const TicketTemplateListFetch fetch = ref.watch(ticketTemplateListFetchProvider);
    const std::shared_ptr<TicketTemplateRepository> repository =
        ref.watch(ticketTemplateRepositoryProvider);
    TicketTemplateQuery query;
    // An empty search text leaves query.search untouched instead of setting it to an empty string.
    if (!fetch.query.isEmpty()) {
        query.search = fetch.query;
    }
    query.kind = fetch.kind;
    query.audienceType = fetch.audience;
    query.tab = fetch.tab;
    QCoro::Task<Result<QList<TicketTemplate>>> loading = repository->getTemplates(query);
    const Result<QList<TicketTemplate>> result = co_await loading;
    // success() is tested as a pointer; when it is null the result holds a failure, whose message
    // is thrown below.
    if (const auto* success = result.success()) {
        const QList<TicketTemplate> rows = success->data;
        co_return rows;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<TicketTemplateListNotifier>
    ticketTemplateListProvider({.name = "ticketTemplateList", .autoDispose = true});

namespace ticket_template_list_rules {

AsyncValue<QList<TicketTemplate>> visibleRows(const AsyncValue<QList<TicketTemplate>>& rows,
                                              const TicketTemplateDateRange& range) {
    if (!range.start && !range.end) {
        return rows;
    }
    // Tested before hasValue, so that an error is passed on and not replaced by a loading state.
    if (rows.hasError()) {
        return rows;
    }
    // value() is read below, so rows without a value have to leave here.
    if (!rows.hasValue()) {
        return AsyncValue<QList<TicketTemplate>>::loading();
    }
    QList<TicketTemplate> within;
    for (const TicketTemplate& row : rows.value()) {
        // Once either bound is set, a row with no valid creation time is dropped; without bounds
        // it stays visible.
        if (isWithin(row.createdAt, range.start, range.end)) {
            within.append(row);
        }
    }
    return AsyncValue<QList<TicketTemplate>>::data(std::move(within));
}

} // namespace ticket_template_list_rules

const Provider<AsyncValue<QList<TicketTemplate>>> ticketTemplateVisibleRowsProvider(
    [](Ref& ref) {
        const TicketTemplateDateRange range = ref.watch(ticketTemplateDateRangeProvider);
        const AsyncValue<QList<TicketTemplate>> rows =
            ref.watch(ticketTemplateListProvider).state();
        return ticket_template_list_rules::visibleRows(rows, range);
    },
    {.name = "ticketTemplateVisibleRows", .autoDispose = true});

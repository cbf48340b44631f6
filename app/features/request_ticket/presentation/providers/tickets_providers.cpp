/*
 * Wires the ticket page together. The notifier's choices become one applied query, which feeds the
 * list page directly and each lane through its own narrowed query; the creator options are then
 * gathered from whichever rows the current view has loaded. Lists and lanes also watch the shared
 * revision, so a bump reloads them under an unchanged query.
 */
#include "features/request_ticket/presentation/providers/tickets_providers.h"

#include "core/types/api_message_exception.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"

#include <QHash>

#include <algorithm>
#include <memory>

const NotifierProvider<TicketsNotifier> ticketsNotifierProvider({.name = "ticketsNotifier",
                                                                 .autoDispose = true});

const Provider<WorkRequestQuery> ticketsQueryProvider(
    [](Ref& ref) { return ref.watch(ticketsNotifierProvider).state().appliedQuery(); },
    {.name = "ticketsQuery", .autoDispose = true});

QCoro::Task<PaginatedWorkRequests> TicketsPageNotifier::build(Ref& ref) {
    // Query and revision are watched, so a change in either loads again; the repository is only
    // read and triggers nothing.
    const WorkRequestQuery query = ref.watch(ticketsQueryProvider);
    ref.watch(workRequestsRevisionProvider);
    const std::shared_ptr<RequestTicketRepository> repository =
        ref.read(requestTicketRepositoryProvider);
    QCoro::Task<Result<PaginatedWorkRequests>> fetching = repository->getWorkRequests(query);
    const Result<PaginatedWorkRequests> result = co_await fetching;
    if (const auto* failure = result.failure()) {
        // The failure leaves as an exception carrying its message, as a page can only be returned
        // on success.
        throw ApiMessageException(failure->message);
    }
    const PaginatedWorkRequests page = result.success()->data;
    co_return page;
}

const AsyncNotifierProvider<TicketsPageNotifier> ticketsPageProvider({.name = "ticketsPage",
                                                                      .autoDispose = true});

namespace {

// The lanes the creator options are gathered from, in this order. The order counts: when two lanes
// name the same requester differently, the later lane's name is kept.
constexpr WorkRequestBoardStatus boardLanes[] = {
    WorkRequestBoardStatus::pending, WorkRequestBoardStatus::todo, WorkRequestBoardStatus::ongoing,
    WorkRequestBoardStatus::completed, WorkRequestBoardStatus::rejected};

// Only the view mode: draft edits do not recompute the choices.
const Provider<TicketViewMode> ticketsViewModeProvider(
    [](Ref& ref) { return ref.watch(ticketsNotifierProvider).state().viewMode; },
    {.name = "ticketsViewMode", .autoDispose = true});

} // namespace

namespace ticket_list_rules {

QList<TicketCreatorOption> creatorOptions(const QList<QList<WorkRequest>>& rowLists) {
    QList<TicketCreatorOption> options;
    // Maps a requester id to its index in options. The indexes hold because options only grows
    // until the sort, after which the map is no longer used.
    QHash<QString, qsizetype> placeOf;
    for (const QList<WorkRequest>& rows : rowLists) {
        for (const WorkRequest& row : rows) {
            if (row.requesterId.isEmpty() || row.requesterName.isEmpty()) {
                continue;
            }
            const auto found = placeOf.constFind(row.requesterId);
            if (found != placeOf.cend()) {
                // The name is replaced but the place stays: u1 "Ann", u2 "Bo", then u1 "Anna"
                // gives u1 "Anna", u2 "Bo".
                options[*found].name = row.requesterName;
            } else {
                placeOf.insert(row.requesterId, options.size());
                options.append(TicketCreatorOption{row.requesterId, row.requesterName});
            }
        }
    }
    // Two requesters with the same name are both kept, in the order first met. Case counts, so
    // "Zoe" comes before "adam".
    std::stable_sort(options.begin(), options.end(),
                     [](const TicketCreatorOption& a, const TicketCreatorOption& b) {
                         return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
                     });
    return options;
}

} // namespace ticket_list_rules

const Provider<QList<TicketCreatorOption>> ticketCreatorOptionsProvider(
    [](Ref& ref) {
        QList<QList<WorkRequest>> rowLists;
        // Only the sources of the current view are watched: the lanes in the column view, else the
        // list page. Sources without a value add no rows, so the options may start empty and fill
        // as loads arrive.
        if (ref.watch(ticketsViewModeProvider) == TicketViewMode::column) {
            // A lane that reloads or failed a reload keeps its rows; they still count.
            for (const WorkRequestBoardStatus lane : boardLanes) {
                const AsyncValue<TicketBoardLane>& value =
                    ref.watch(ticketBoardLaneProvider(lane)).state();
                if (value.hasValue()) {
                    rowLists.append(value.value().rows);
                }
            }
        } else {
            const AsyncValue<PaginatedWorkRequests>& page = ref.watch(ticketsPageProvider).state();
            if (page.hasValue()) {
                rowLists.append(page.value().items);
            }
        }
        return ticket_list_rules::creatorOptions(rowLists);
    },
    {.name = "ticketCreatorOptions", .autoDispose = true});

const ProviderFamily<WorkRequestQuery, WorkRequestBoardStatus> ticketBoardLaneQueryProvider(
    [](Ref& ref, const WorkRequestBoardStatus& lane) {
        // Watches the applied query, so new filters reach each lane that is in use; the lane
        // notifier watches this result in its build.
        return ref.watch(ticketsQueryProvider).forLane(lane);
    },
    {.name = "ticketBoardLaneQuery", .autoDispose = true});

const AsyncNotifierProviderFamily<TicketBoardLaneNotifier, WorkRequestBoardStatus>
    ticketBoardLaneProvider({.name = "ticketBoardLane", .autoDispose = true});

const NotifierProvider<TicketBoardMoveNotifier> ticketBoardMoveProvider({.name = "ticketBoardMove",
                                                                         .autoDispose = true});

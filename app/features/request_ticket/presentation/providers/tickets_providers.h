#pragma once

#include "features/request_ticket/domain/entities/work_request.h"
#include "features/request_ticket/domain/entities/work_request_query.h"
#include "features/request_ticket/presentation/providers/ticket_board_lane_notifier.h"
#include "features/request_ticket/presentation/providers/ticket_board_move_notifier.h"
#include "features/request_ticket/presentation/providers/tickets_notifier.h"
#include "features/request_ticket/presentation/providers/tickets_page_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QList>
#include <QString>

// The tickets page's state. Every provider here is auto-disposed: view mode, tab, filters,
// page and lanes live only while a page watches them. The revision counter they reload on
// (`workRequestsRevisionProvider`) lives for the session.

// A requester the creator filter offers.
struct TicketCreatorOption {
    QString id;
    QString name;

    bool operator==(const TicketCreatorOption&) const = default;
};

extern const NotifierProvider<TicketsNotifier> ticketsNotifierProvider;
// The applied query; dependants hear only a changed query, so draft edits reload nothing.
extern const Provider<WorkRequestQuery> ticketsQueryProvider;
extern const AsyncNotifierProvider<TicketsPageNotifier> ticketsPageProvider;
// The requesters of the tickets loaded now: the five lanes in the column view, else the list
// page; sorted by name in character-code order.
extern const Provider<QList<TicketCreatorOption>> ticketCreatorOptionsProvider;

// A lane's query: the applied query narrowed to the lane from page 1. List paging and tab
// changes leave it equal, so the lane does not reload.
extern const ProviderFamily<WorkRequestQuery, WorkRequestBoardStatus> ticketBoardLaneQueryProvider;
extern const AsyncNotifierProviderFamily<TicketBoardLaneNotifier, WorkRequestBoardStatus>
    ticketBoardLaneProvider;
extern const NotifierProvider<TicketBoardMoveNotifier> ticketBoardMoveProvider;

namespace ticket_list_rules {
// Requester id to name over the row lists in order (a later row names the id; rows without
// id or name are skipped), sorted by name, upper case first.
QList<TicketCreatorOption> creatorOptions(const QList<QList<WorkRequest>>& rowLists);
} // namespace ticket_list_rules

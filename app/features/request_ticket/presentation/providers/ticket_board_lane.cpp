/*
 * Copies a lane and overwrites what the changes carry: a present false turns isLoadingMore off, an
 * absent value keeps it.
 */
#include "features/request_ticket/presentation/providers/ticket_board_lane.h"

TicketBoardLane TicketBoardLane::copyWith(const TicketBoardLaneChanges& changes) const {
    TicketBoardLane next = *this;
    if (changes.rows) {
        next.rows = *changes.rows;
    }
    if (changes.meta) {
        next.meta = *changes.meta;
    }
    if (changes.isLoadingMore) {
        next.isLoadingMore = *changes.isLoadingMore;
    }
    return next;
}

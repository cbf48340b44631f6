/*
 * Copies the page state with chosen fields replaced and turns the filters in force into the query
 * to load. The draft never enters the query.
 */
#include "features/request_ticket/presentation/providers/tickets_state.h"

TicketsState TicketsState::copyWith(const TicketsStateChanges& changes) const {
    TicketsState next = *this;
    if (changes.viewMode) {
        next.viewMode = *changes.viewMode;
    }
    if (changes.boardTab) {
        next.boardTab = *changes.boardTab;
    }
    if (changes.filters) {
        next.filters = *changes.filters;
    }
    if (changes.draft) {
        next.draft = *changes.draft;
    }
    if (changes.page) {
        next.page = *changes.page;
    }
    return next;
}

WorkRequestQuery TicketsState::appliedQuery() const {
    WorkRequestQuery query;
    // " pump " is sent as "pump"; a blank search leaves the query's search unset.
    if (filters.search && !filters.search->trimmed().isEmpty()) {
        query.search = filters.search->trimmed();
    }
    query.createdBy = filters.creatorId;
    query.status = filters.status;
    query.priority = filters.priority;
    query.createdFrom = filters.startDate;
    query.createdTo = filters.endDate;
    query.lanes = filters.lanes;
    // In the other views the chosen tab narrows the list to one board status.
    if (viewMode != TicketViewMode::column) {
        query.boardStatus = boardTab;
    }
    query.page = page;
    return query;
}

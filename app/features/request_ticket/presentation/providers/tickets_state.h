#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/work_request_query.h"
#include "features/request_ticket/presentation/providers/ticket_filters.h"

#include <optional>

struct TicketsStateChanges;

// What the tickets page chose: view mode, status tab, the filters in force, the filters
// being edited in the filter sheet, and the list page.
struct TicketsState {
    TicketViewMode viewMode = TicketViewMode::lists;
    // The page opens on "To Do List", not on the first lane.
    WorkRequestBoardStatus boardTab = WorkRequestBoardStatus::todo;
    TicketFilters filters;
    TicketFilters draft;
    int page = 1;

    // Each given value replaces its field.
    TicketsState copyWith(const TicketsStateChanges& changes) const;

    // The query the list loads; in the column view it carries no board status, as each lane
    // adds its own. The search goes in trimmed (none when blank), so equal filters make equal
    // queries and a change of spaces reloads nothing.
    WorkRequestQuery appliedQuery() const;
    bool hasFilterChanges() const { return !(draft == filters); }
    bool hasDraftFilters() const { return !draft.isEmpty(); }

    bool operator==(const TicketsState&) const = default;
};

struct TicketsStateChanges {
    std::optional<TicketViewMode> viewMode;
    std::optional<WorkRequestBoardStatus> boardTab;
    std::optional<TicketFilters> filters;
    std::optional<TicketFilters> draft;
    std::optional<int> page;
};

/*
 * Gives the task pages their defaults, applies change sets, builds the query from the applied
 * filters and compares these with the drafts. The methods leave the object as it was and return a
 * new value or a bool. Drafts do not reach appliedQuery until they have been copied over the
 * applied fields.
 */
#include "features/task/presentation/providers/my_tasks_state.h"

#include "utils/common/apply_change.h"

namespace {

// No search stays nullopt, while a text of spaces becomes an empty string; the two compare as
// different.
std::optional<QString> trimmedSearch(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    return text->trimmed();
}

} // namespace

MyTasksState MyTasksState::initial(TaskScope scope) {
    MyTasksState state;
    state.scope = scope;
    state.boardTab =
        scope == TaskScope::mine ? WorkRequestBoardStatus::todo : WorkRequestBoardStatus::pending;
    return state;
}

// The view mode, tab and both lane sets can be replaced but not unset, as they have no clear flag.
// The scope is not part of a change set and carries over. A new field needs its own line here, or
// changes to it are dropped.
MyTasksState MyTasksState::copyWith(const MyTasksStateChanges& c) const {
    MyTasksState next = *this;
    applyChange(next.viewMode, c.viewMode);
    applyChange(next.boardTab, c.boardTab);
    applyChange(next.search, c.search, c.clearSearch);
    applyChange(next.creatorId, c.creatorId, c.clearCreatorId);
    applyChange(next.assignee, c.assignee, c.clearAssignee);
    applyChange(next.status, c.status, c.clearStatus);
    applyChange(next.priority, c.priority, c.clearPriority);
    applyChange(next.startDate, c.startDate, c.clearStartDate);
    applyChange(next.endDate, c.endDate, c.clearEndDate);
    applyChange(next.lanes, c.lanes);
    applyChange(next.draftSearch, c.draftSearch, c.clearDraftSearch);
    applyChange(next.draftCreatorId, c.draftCreatorId, c.clearDraftCreatorId);
    applyChange(next.draftAssignee, c.draftAssignee, c.clearDraftAssignee);
    applyChange(next.draftStatus, c.draftStatus, c.clearDraftStatus);
    applyChange(next.draftPriority, c.draftPriority, c.clearDraftPriority);
    applyChange(next.draftStartDate, c.draftStartDate, c.clearDraftStartDate);
    applyChange(next.draftEndDate, c.draftEndDate, c.clearDraftEndDate);
    applyChange(next.draftLanes, c.draftLanes);
    return next;
}

TaskQuery MyTasksState::appliedQuery() const {
    TaskQuery query;
    query.scope = scope;
    // The tab decides the board status, not the status filter. This works because the notifier
    // moves the tab along with an applied status.
    if (viewMode != TaskViewMode::column) {
        query.boardStatus = boardTab;
    }
    query.search = search;
    query.createdBy = creatorId;
    if (assignee) {
        query.assigneeId = assignee->id;
    }
    query.priority = priority;
    // The query sends calendar dates: the local start of the day carries the date.
    if (startDate) {
        query.createdFrom = startDate->startOfDay();
    }
    if (endDate) {
        query.createdTo = endDate->startOfDay();
    }
    query.lanes = lanes;
    query.page = 1;
    return query;
}

// A draft of " bug " against an applied "bug" is no change. Assignees compare by both id and name.
bool MyTasksState::hasFilterChanges() const {
    return trimmedSearch(draftSearch) != trimmedSearch(search) || draftCreatorId != creatorId ||
           draftAssignee != assignee || draftStatus != status || draftPriority != priority ||
           draftStartDate != startDate || draftEndDate != endDate || draftLanes != lanes;
}

// Optionals count by presence, so even a blank search would count here; setDraftSearch clears
// blank text before it gets this far.
bool MyTasksState::hasDraftFilters() const {
    return draftSearch || draftCreatorId || draftAssignee || draftStatus || draftPriority ||
           draftStartDate || draftEndDate || !draftLanes.isEmpty();
}

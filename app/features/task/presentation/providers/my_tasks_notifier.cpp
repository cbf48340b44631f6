/*
 * Turns each choice on the task pages into a new MyTasksState through copyWith, so a choice
 * changes only the fields it names. The draft setters write the draft copy of the filters alone,
 * so the applied query stays put during editing. beginFilterEdit copies applied to draft,
 * applyFilters copies draft to applied, and resetFilters starts both afresh. An empty optional in
 * a change set means "keep", so emptying a field takes its clear flag; that is why flags are
 * worked out beside the values.
 */
#include "features/task/presentation/providers/my_tasks_notifier.h"

MyTasksState MyTasksNotifier::build(Ref&) {
    return MyTasksState::initial(scope_);
}

void MyTasksNotifier::selectViewMode(TaskViewMode mode) {
    if (mode != state().viewMode) {
        setState(state().copyWith({.viewMode = mode}));
    }
}

// With a status filter applied, filter and tab move in one state change, so they cannot disagree.
// Without one only the tab moves and no filter is created. The draft status stays behind until
// beginFilterEdit copies the new value.
void MyTasksNotifier::selectBoardTab(WorkRequestBoardStatus lane) {
    if (lane == state().boardTab) {
        return;
    }
    MyTasksStateChanges changes{.boardTab = lane};
    if (state().status) {
        changes.status = lane;
    }
    setState(state().copyWith(changes));
}

// The text is kept untrimmed so that spaces survive while the user is still typing; applyFilters
// trims it.
void MyTasksNotifier::setDraftSearch(const std::optional<QString>& text) {
    const bool blank = !text || text->trimmed().isEmpty();
    setState(state().copyWith({.draftSearch = text, .clearDraftSearch = blank}));
}

void MyTasksNotifier::setDraftCreatorId(const QString& memberId) {
    setState(state().copyWith({.draftCreatorId = memberId}));
}

void MyTasksNotifier::setDraftAssignee(const TaskMemberChoice& member) {
    setState(state().copyWith({.draftAssignee = member}));
}

void MyTasksNotifier::setDraftStatus(WorkRequestBoardStatus lane) {
    setState(state().copyWith({.draftStatus = lane}));
}

void MyTasksNotifier::setDraftPriority(TaskPriority priority) {
    setState(state().copyWith({.draftPriority = priority}));
}

void MyTasksNotifier::setDraftStartDate(std::optional<QDate> date) {
    setState(state().copyWith({.draftStartDate = date, .clearDraftStartDate = !date}));
}

void MyTasksNotifier::setDraftEndDate(std::optional<QDate> date) {
    setState(state().copyWith({.draftEndDate = date, .clearDraftEndDate = !date}));
}

// QSet::remove returns false when the lane was not in the set, and only then is it added. An empty
// set counts as a given value, so removing the last lane needs no clear flag.
void MyTasksNotifier::toggleDraftLane(TaskLane lane) {
    QSet<TaskLane> lanes = state().draftLanes;
    if (!lanes.remove(lane)) {
        lanes.insert(lane);
    }
    setState(state().copyWith({.draftLanes = lanes}));
}

// Each flag mirrors a missing applied value. With no applied priority, for example, a priority
// left in the draft from an earlier edit would otherwise show up again.
void MyTasksNotifier::beginFilterEdit() {
    const MyTasksState& s = state();
    setState(s.copyWith({.draftSearch = s.search,
                         .draftCreatorId = s.creatorId,
                         .draftAssignee = s.assignee,
                         .draftStatus = s.status,
                         .draftPriority = s.priority,
                         .draftStartDate = s.startDate,
                         .draftEndDate = s.endDate,
                         .draftLanes = s.lanes,
                         .clearDraftSearch = !s.search,
                         .clearDraftCreatorId = !s.creatorId,
                         .clearDraftAssignee = !s.assignee,
                         .clearDraftStatus = !s.status,
                         .clearDraftPriority = !s.priority,
                         .clearDraftStartDate = !s.startDate,
                         .clearDraftEndDate = !s.endDate}));
}

void MyTasksNotifier::applyFilters() {
    const MyTasksState& s = state();
    std::optional<QString> search;
    // A draft of " bug " is applied as "bug"; one of spaces only leaves search empty, which sets
    // clearSearch below.
    if (s.draftSearch && !s.draftSearch->trimmed().isEmpty()) {
        search = s.draftSearch->trimmed();
    }
    // boardTab has no clear flag: without a drafted status the current tab stays.
    setState(s.copyWith({.boardTab = s.draftStatus,
                         .search = search,
                         .creatorId = s.draftCreatorId,
                         .assignee = s.draftAssignee,
                         .status = s.draftStatus,
                         .priority = s.draftPriority,
                         .startDate = s.draftStartDate,
                         .endDate = s.draftEndDate,
                         .lanes = s.draftLanes,
                         .clearSearch = !search,
                         .clearCreatorId = !s.draftCreatorId,
                         .clearAssignee = !s.draftAssignee,
                         .clearStatus = !s.draftStatus,
                         .clearPriority = !s.draftPriority,
                         .clearStartDate = !s.draftStartDate,
                         .clearEndDate = !s.draftEndDate}));
}

// The applied filters and the drafts both go back to the defaults, so the kept tab no longer
// carries a status filter.
void MyTasksNotifier::resetFilters() {
    MyTasksState next = MyTasksState::initial(scope_);
    next.viewMode = state().viewMode;
    next.boardTab = state().boardTab;
    setState(next);
}

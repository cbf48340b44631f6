/*
 * Holds the page's choices and replaces the state as a whole on each change. Filter edits gather
 * in the draft through setDraft and reach the query only when applyFilters copies them over;
 * beginFilterEdit goes the other way.
 */
#include "features/request_ticket/presentation/providers/tickets_notifier.h"

TicketsState TicketsNotifier::build(Ref&) {
    return {};
}

void TicketsNotifier::selectViewMode(TicketViewMode mode) {
    if (mode != state().viewMode) {
        setState(state().copyWith({.viewMode = mode}));
    }
}

void TicketsNotifier::selectBoardTab(WorkRequestBoardStatus tab) {
    if (tab != state().boardTab) {
        // Tab and page change in one setState, so no listener sees the new tab with, say, page 4
        // of the old one.
        setState(state().copyWith({.boardTab = tab, .page = 1}));
    }
}

void TicketsNotifier::selectPage(int page) {
    if (page != state().page) {
        setState(state().copyWith({.page = page}));
    }
}

void TicketsNotifier::beginFilterEdit() {
    setState(state().copyWith({.draft = state().filters}));
}

void TicketsNotifier::setDraft(const TicketFiltersChanges& changes) {
    setState(state().copyWith({.draft = state().draft.copyWith(changes)}));
}

void TicketsNotifier::setDraftSearch(const std::optional<QString>& text) {
    // A blank text sets the clear flag, which wins over the text passed beside it. Other text is
    // stored untrimmed, so spaces typed in the field stay in the draft.
    const bool blank = !text || text->trimmed().isEmpty();
    setDraft({.search = text, .clearSearch = blank});
}

void TicketsNotifier::setDraftCreatorId(const std::optional<QString>& id) {
    // An absent id alone would mean "leave the field as it is"; the flag turns it into a removal.
    // The setters below do the same.
    setDraft({.creatorId = id, .clearCreatorId = !id});
}

void TicketsNotifier::setDraftStatus(std::optional<WorkRequestStatus> status) {
    setDraft({.status = status, .clearStatus = !status});
}

void TicketsNotifier::setDraftPriority(std::optional<WorkRequestPriority> priority) {
    setDraft({.priority = priority, .clearPriority = !priority});
}

void TicketsNotifier::setDraftStartDate(std::optional<QDate> date) {
    setDraft({.startDate = date, .clearStartDate = !date});
}

void TicketsNotifier::setDraftEndDate(std::optional<QDate> date) {
    setDraft({.endDate = date, .clearEndDate = !date});
}

void TicketsNotifier::toggleDraftLane(WorkRequestLane lane) {
    std::set<WorkRequestLane> lanes = state().draft.lanes;
    // erase returns 0 when the lane was not ticked, and only then is it added.
    if (lanes.erase(lane) == 0) {
        lanes.insert(lane);
    }
    setDraft({.lanes = std::move(lanes)});
}

TicketsState TicketsNotifier::applyFilters() {
    setState(state().copyWith({.filters = state().draft, .page = 1}));
    return state();
}

TicketsState TicketsNotifier::resetFilters() {
    TicketsState next;
    next.viewMode = state().viewMode;
    next.boardTab = state().boardTab;
    setState(next);
    return state();
}

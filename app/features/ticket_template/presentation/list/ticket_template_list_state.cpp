#include "features/ticket_template/presentation/list/ticket_template_list_state.h"

namespace {

template <class T>
std::optional<T> changedOptional(const std::optional<T>& old, const std::optional<T>& given,
                                 bool clear) {
    if (clear) {
        return std::nullopt;
    }
    return given ? given : old;
}

} // namespace

TicketTemplateListState
TicketTemplateListState::copyWith(const TicketTemplateListStateChanges& c) const {
    TicketTemplateListState next = *this;
    next.tab = c.tab.value_or(tab);
    next.draftQuery = c.draftQuery.value_or(draftQuery);
    next.draftAudience = changedOptional(draftAudience, c.draftAudience, c.clearDraftAudience);
    next.draftKind = changedOptional(draftKind, c.draftKind, c.clearDraftKind);
    next.appliedQuery = c.appliedQuery.value_or(appliedQuery);
    next.appliedAudience =
        changedOptional(appliedAudience, c.appliedAudience, c.clearAppliedAudience);
    next.appliedKind = changedOptional(appliedKind, c.appliedKind, c.clearAppliedKind);
    next.draftStartDate = changedOptional(draftStartDate, c.draftStartDate, c.clearDraftStartDate);
    next.draftEndDate = changedOptional(draftEndDate, c.draftEndDate, c.clearDraftEndDate);
    next.appliedStartDate =
        changedOptional(appliedStartDate, c.appliedStartDate, c.clearAppliedStartDate);
    next.appliedEndDate = changedOptional(appliedEndDate, c.appliedEndDate, c.clearAppliedEndDate);
    next.route = c.route.value_or(route);
    next.selectedId = changedOptional(selectedId, c.selectedId, c.clearSelectedId);
    return next;
}

bool TicketTemplateListState::hasDraftFilters() const {
    return !draftQuery.trimmed().isEmpty() || draftAudience || draftKind || draftStartDate ||
           draftEndDate;
}

bool TicketTemplateListState::canSearch() const {
    return !(draftQuery.trimmed() == appliedQuery && draftAudience == appliedAudience &&
             draftKind == appliedKind && draftStartDate == appliedStartDate &&
             draftEndDate == appliedEndDate);
}

namespace TicketTemplateListRules {

TicketTemplateTab tabShowing(TicketTemplateTab current, const TicketTemplate& saved) {
    if (current == TicketTemplateTab::archived) {
        return TicketTemplateTab::all;
    }
    if (current != TicketTemplateTab::all && !saved.audiences.isEmpty()) {
        return saved.audiences.contains(TicketTemplateAudience::externalClient)
                   ? TicketTemplateTab::external
                   : TicketTemplateTab::internal;
    }
    return current;
}

bool isWithin(const std::optional<QDateTime>& createdAt, const std::optional<QDate>& start,
              const std::optional<QDate>& end) {
    if (!createdAt || !createdAt->isValid()) {
        return false;
    }
    // A time that carried a zone counts by its UTC day; a local one by its own day.
    const QDate day =
        createdAt->timeSpec() == Qt::LocalTime ? createdAt->date() : createdAt->toUTC().date();
    if (start && day < *start) {
        return false;
    }
    if (end && day > *end) {
        return false;
    }
    return true;
}

} // namespace TicketTemplateListRules

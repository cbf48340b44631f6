/*
 * Holds the rules of the list section's state: copying it with changes, comparing draft filters
 * with applied ones, choosing a tab after a save, and testing a creation day against a date range.
 * The functions change nothing they are given and return new values.
 */
#include "features/ticket_template/presentation/list/ticket_template_list_state.h"

#include "utils/common/apply_change.h"

TicketTemplateListState
TicketTemplateListState::copyWith(const TicketTemplateListStateChanges& c) const {
    // Fields that may be empty come with a clearing flag, because an empty optional in `c` already
    // means "keep the current value".
    TicketTemplateListState next = *this;
    applyChange(next.tab, c.tab);
    applyChange(next.draftQuery, c.draftQuery);
    applyChange(next.draftAudience, c.draftAudience, c.clearDraftAudience);
    applyChange(next.draftKind, c.draftKind, c.clearDraftKind);
    applyChange(next.appliedQuery, c.appliedQuery);
    applyChange(next.appliedAudience, c.appliedAudience, c.clearAppliedAudience);
    applyChange(next.appliedKind, c.appliedKind, c.clearAppliedKind);
    applyChange(next.draftStartDate, c.draftStartDate, c.clearDraftStartDate);
    applyChange(next.draftEndDate, c.draftEndDate, c.clearDraftEndDate);
    applyChange(next.appliedStartDate, c.appliedStartDate, c.clearAppliedStartDate);
    applyChange(next.appliedEndDate, c.appliedEndDate, c.clearAppliedEndDate);
    applyChange(next.route, c.route);
    applyChange(next.selectedId, c.selectedId, c.clearSelectedId);
    return next;
}

bool TicketTemplateListState::hasDraftFilters() const {
    return !draftQuery.trimmed().isEmpty() || draftAudience || draftKind || draftStartDate ||
           draftEndDate;
}

bool TicketTemplateListState::canSearch() const {
    // Only the draft is trimmed: " abc " against an applied "abc" is no difference, so there is
    // nothing to search.
    return !(draftQuery.trimmed() == appliedQuery && draftAudience == appliedAudience &&
             draftKind == appliedKind && draftStartDate == appliedStartDate &&
             draftEndDate == appliedEndDate);
}

namespace ticket_template_list_rules {

TicketTemplateTab tabShowing(TicketTemplateTab current, const TicketTemplate& saved) {
    // The archived tab gives way to `all`, whatever audiences the saved template has.
    if (current == TicketTemplateTab::archived) {
        return TicketTemplateTab::all;
    }
    // On an audience tab the template's audiences decide. One that includes externalClient moves
    // the view to `external`, even if it has other audiences too; one with no audiences leaves the
    // tab alone.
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
    // A zoned time of 23:30 on 4 May at UTC-5 is 04:30 on 5 May in UTC, so a start of 5 May keeps
    // it. An unset bound leaves its side open.
    if (start && day < *start) {
        return false;
    }
    if (end && day > *end) {
        return false;
    }
    return true;
}

} // namespace ticket_template_list_rules

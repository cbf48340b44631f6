/*
 * Keeps the screen state of the template list and replaces it whole on every change through
 * setState(). Filters exist twice: the draft fields follow the filter form, and the applied fields
 * change only in applyFilters() or when a fresh state is set. beginFilterEdit() copies applied to
 * draft, the setters edit the draft, and applyFilters() copies it back. The pane methods set the
 * route together with the selected id, so the two move in one step.
 */
#include "features/ticket_template/presentation/list/ticket_template_notifier.h"

#include "core/logging/dev_log.h"
#include "features/ticket_template/domain/repositories/ticket_template_repository.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"

TicketTemplateListState TicketTemplateNotifier::build(Ref&) {
    return {};
}

void TicketTemplateNotifier::selectTab(TicketTemplateTab tab) {
    // Picking the tab that is already shown sets no new state.
    if (tab != state().tab) {
        setState(state().copyWith({.tab = tab}));
    }
}

void TicketTemplateNotifier::setQuery(const QString& query) {
    setState(state().copyWith({.draftQuery = query}));
}

void TicketTemplateNotifier::setAudience(std::optional<TicketTemplateAudience> audience) {
    setState(state().copyWith({.draftAudience = audience}));
}

void TicketTemplateNotifier::setKind(std::optional<TicketTemplateKind> kind) {
    setState(state().copyWith({.draftKind = kind}));
}

void TicketTemplateNotifier::setStartDate(std::optional<QDate> date) {
    setState(state().copyWith({.draftStartDate = date, .clearDraftStartDate = !date}));
}

void TicketTemplateNotifier::setEndDate(std::optional<QDate> date) {
    setState(state().copyWith({.draftEndDate = date, .clearDraftEndDate = !date}));
}

void TicketTemplateNotifier::beginFilterEdit() {
    const TicketTemplateListState& s = state();
    // A none value by itself leaves the old field alone in copyWith, so each optional field also
    // needs its clear flag. If a kind was picked in an abandoned edit and no kind is applied,
    // clearDraftKind is true and the leftover pick goes; without the flag it would come back in
    // the form.
    setState(s.copyWith({.draftQuery = s.appliedQuery,
                         .draftAudience = s.appliedAudience,
                         .draftKind = s.appliedKind,
                         .draftStartDate = s.appliedStartDate,
                         .draftEndDate = s.appliedEndDate,
                         .clearDraftAudience = !s.appliedAudience,
                         .clearDraftKind = !s.appliedKind,
                         .clearDraftStartDate = !s.appliedStartDate,
                         .clearDraftEndDate = !s.appliedEndDate}));
}

void TicketTemplateNotifier::applyFilters() {
    const TicketTemplateListState& s = state();
    // Only the applied query is trimmed: a draft of " vpn " applies as "vpn" and keeps its spaces
    // until the next beginFilterEdit().
    setState(s.copyWith({.appliedQuery = s.draftQuery.trimmed(),
                         .appliedAudience = s.draftAudience,
                         .appliedKind = s.draftKind,
                         .appliedStartDate = s.draftStartDate,
                         .appliedEndDate = s.draftEndDate,
                         .clearAppliedAudience = !s.draftAudience,
                         .clearAppliedKind = !s.draftKind,
                         .clearAppliedStartDate = !s.draftStartDate,
                         .clearAppliedEndDate = !s.draftEndDate}));
}

void TicketTemplateNotifier::resetFilters() {
    // Starts from a default state, so draft and applied filters both go. Anything that must
    // survive a reset has to be copied over by hand, as the three fields below are.
    TicketTemplateListState next;
    next.tab = state().tab;
    next.route = state().route;
    next.selectedId = state().selectedId;
    setState(next);
}

void TicketTemplateNotifier::openCreate() {
    setState(state().copyWith({.route = TicketTemplateRoute::create, .clearSelectedId = true}));
}

void TicketTemplateNotifier::openDetail(const QString& id) {
    setState(state().copyWith({.route = TicketTemplateRoute::detail, .selectedId = id}));
}

void TicketTemplateNotifier::openDuplicate(const QString& id) {
    setState(state().copyWith({.route = TicketTemplateRoute::duplicate, .selectedId = id}));
}

void TicketTemplateNotifier::closePane() {
    setState(state().copyWith({.route = TicketTemplateRoute::list, .clearSelectedId = true}));
}

void TicketTemplateNotifier::onSaved(const TicketTemplate& saved) {
    TicketTemplateListState next;
    // The old tab is read before setState() replaces it. Route, selection and all filters are left
    // at their defaults.
    next.tab = ticket_template_list_rules::tabShowing(state().tab, saved);
    setState(next);
    ref().invalidate(ticketTemplateListProvider);
}

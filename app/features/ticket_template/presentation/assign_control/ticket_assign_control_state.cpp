/*
 * Holds the rules behind the assign-control section as functions on plain values: making changed
 * copies, splitting audiences into an edited and a kept part, judging whether a save is due and
 * allowed, and grouping fields for the preview. Nothing here publishes state; the notifiers do
 * that with the copies they get back. fromDetail sets the baseline that hasChanges compares with,
 * while canSave looks only at the present content, so a save needs both.
 */
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_state.h"

#include "utils/common/apply_change.h"

#include <QSet>

TicketAssignControlState TicketAssignControlState::copyWith(const Changes& changes) const {
    TicketAssignControlState next = *this;
    applyChange(next.selectedId, changes.selectedId);
    // Runs after applyChange, so the clear flag wins when a new id is given as well.
    if (changes.clearSelectedId) {
        next.selectedId.reset();
    }
    applyChange(next.isSearchOpen, changes.isSearchOpen);
    applyChange(next.query, changes.query);
    return next;
}

TicketAssignControlFormState
TicketAssignControlFormState::fromDetail(const TicketTemplateDetail& detail) {
    TicketAssignControlFormState state;
    for (const TicketTemplateAudienceRef& ref : detail.audiences) {
        // An entry without an id has nothing to add to a kind's list. Testing targetId here is
        // also what makes the dereferences below valid.
        const bool edited = ref.audience != TicketTemplateAudience::externalClient && ref.targetId;
        if (!edited) {
            state.keptAudiences.append(ref);
            continue;
        }
        // Groups entries by kind in the order first met: department d1, person m1, department d2
        // become departments [d1, d2], persons [m1]. Each kind thus appears once, which the
        // lookups by kind rely on.
        auto found = std::find_if(state.audienceTargets.begin(), state.audienceTargets.end(),
                                  [&](const auto& entry) { return entry.first == ref.audience; });
        if (found == state.audienceTargets.end()) {
            state.audienceTargets.append({ref.audience, QStringList{*ref.targetId}});
        } else {
            found->second.append(*ref.targetId);
        }
    }
    // Copied after the loop, so a freshly loaded form reports no changes.
    state.baseline = state.audienceTargets;
    return state;
}

// None and an empty list are different answers: an empty list means the kind is ticked but has no
// ids yet.
std::optional<QStringList>
TicketAssignControlFormState::targetsOf(TicketTemplateAudience kind) const {
    for (const auto& [ticked, ids] : audienceTargets) {
        if (ticked == kind) {
            return ids;
        }
    }
    return std::nullopt;
}

bool TicketAssignControlFormState::hasChanges() const {
    if (audienceTargets.size() != baseline.size()) {
        return true;
    }
    // Looking in one direction is enough: with equal sizes and each kind listed once, a kind
    // missing from one side shows up as an extra on the other.
    for (const auto& [kind, ids] : audienceTargets) {
        const auto before = std::find_if(baseline.begin(), baseline.end(),
                                         [&](const auto& entry) { return entry.first == kind; });
        if (before == baseline.end()) {
            return true;
        }
        // Against a baseline of [m1, m2], the ids [m2, m1] are no change, while [m1] is one.
        if (QSet<QString>(ids.begin(), ids.end()) !=
            QSet<QString>(before->second.begin(), before->second.end())) {
            return true;
        }
    }
    return false;
}

bool TicketAssignControlFormState::canSave() const {
    // Needed because all_of is true for an empty list. Kept entries alone are enough, so every
    // kind may be unticked while an external client remains.
    if (audienceTargets.isEmpty() && keptAudiences.isEmpty()) {
        return false;
    }
    return std::all_of(audienceTargets.begin(), audienceTargets.end(),
                       [](const auto& entry) { return !entry.second.isEmpty(); });
}

TicketAssignControlFormState TicketAssignControlFormState::copyWith(const Changes& changes) const {
    TicketAssignControlFormState next = *this;
    applyChange(next.audienceTargets, changes.audienceTargets);
    applyChange(next.baseline, changes.baseline);
    applyChange(next.isSaving, changes.isSaving);
    applyChange(next.error, changes.error);
    if (changes.clearError) {
        next.error.reset();
    }
    return next;
}

namespace ticket_template_preview_rules {

QList<TicketTemplateAttribute>
joinTextFieldCards(const QList<TicketTemplateAttribute>& attributes) {
    QList<TicketTemplateAttribute> cards;
    for (const TicketTemplateAttribute& attribute : attributes) {
        const bool text = attribute.kind == TicketTemplateAttributeKind::inputTextField;
        // Only neighbours join: text, text, another kind, text give three cards, the first with
        // the entries of both leading fields. The joined card keeps the id and label of its first
        // field. The cards are copies, so the detail stays unchanged.
        if (text && !cards.isEmpty() &&
            cards.last().kind == TicketTemplateAttributeKind::inputTextField) {
            cards.last().entries.append(attribute.entries);
            continue;
        }
        cards.append(attribute);
    }
    return cards;
}

} // namespace ticket_template_preview_rules

TicketTemplatePreviewData TicketTemplatePreviewData::of(const TicketTemplateDetail& detail) {
    TicketTemplatePreviewData data;
    data.detail = detail;
    data.fieldCards = ticket_template_preview_rules::joinTextFieldCards(detail.attributes);
    // One list is added per step, even an empty one, so stepFieldCards and detail.steps share
    // their indexes. Text fields do not join across steps.
    for (const TicketTemplateApprovalStep& step : detail.steps) {
        data.stepFieldCards.append(
            ticket_template_preview_rules::joinTextFieldCards(step.attributes));
    }
    return data;
}

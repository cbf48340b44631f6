/*
 * Holds the copy and gate logic behind the invitation page. Both copyWith methods start from a
 * full copy and overwrite just the fields a Changes names, so the notifier can write a partial
 * update without touching the rest. The form's checks build on one another: canBrowse feeds
 * isEmailResolved, which gates the first step and the final submit.
 */
#include "features/client_invitation/presentation/client_invitation_state.h"

#include "utils/common/apply_change.h"
#include "utils/common/string_utils.h"

#include <iterator>

InviteFormState InviteFormState::copyWith(const Changes& changes) const {
    InviteFormState next = *this;
    applyChange(next.step, changes.step);
    applyChange(next.email, changes.email);
    applyChange(next.lookup, changes.lookup);
    applyChange(next.selected, changes.selected);
    applyChange(next.isLookingUp, changes.isLookingUp);
    applyChange(next.lookupError, changes.lookupError);
    applyChange(next.agreedToTerms, changes.agreedToTerms);
    return next;
}

bool InviteFormState::canBrowse() const {
    return isValidEmail(email.trimmed());
}

// An address of a host member, or one whose lookup leaves nothing selectable, does not resolve
// even though the lookup succeeded.
bool InviteFormState::isEmailResolved() const {
    return canBrowse() && !isLookingUp && !lookupError && lookup && !lookup->isHostMember &&
           !lookup->selectable().isEmpty();
}

bool InviteFormState::canAdvance() const {
    switch (step) {
    case InviteStep::email:
        return isEmailResolved();
    case InviteStep::company:
        return selected.has_value();
    // The last step has no next one; it is left through submitForm.
    case InviteStep::terms:
        return false;
    }
    return false;
}

// Checks the address again, not just the last step, because an edit clears the lookup.
bool InviteFormState::canSubmit() const {
    return isEmailResolved() && selected && agreedToTerms;
}

ClientInvitationState ClientInvitationState::copyWith(const Changes& changes) const {
    ClientInvitationState next = *this;
    applyChange(next.invitations, changes.invitations);
    applyChange(next.meta, changes.meta);
    applyChange(next.tab, changes.tab);
    applyChange(next.query, changes.query);
    applyChange(next.isLoading, changes.isLoading);
    applyChange(next.error, changes.error);
    // Takes the extra flag because an absent `form` already means "keep" and so cannot mean
    // "remove".
    applyChange(next.form, changes.form, changes.clearForm);
    applyChange(next.isSubmitting, changes.isSubmitting);
    applyChange(next.actionError, changes.actionError);
    applyChange(next.justCreated, changes.justCreated);
    applyChange(next.justResent, changes.justResent);
    applyChange(next.resendingId, changes.resendingId);
    applyChange(next.revokingId, changes.revokingId);
    applyChange(next.terms, changes.terms);
    applyChange(next.isLoadingTerms, changes.isLoadingTerms);
    applyChange(next.termsError, changes.termsError);
    applyChange(next.openedClient, changes.openedClient);
    return next;
}

// With the present order, approved gives 0, invited 1 and revoked 2.
int client_invitation_tabs::indexOf(ClientInvitationStatus status) {
    for (int i = 0; i < int(std::size(order)); ++i) {
        if (order[i] == status) {
            return i;
        }
    }
    return 0;
}

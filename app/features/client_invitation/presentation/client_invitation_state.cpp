#include "features/client_invitation/presentation/client_invitation_state.h"

#include "utils/common/string_utils.h"

#include <iterator>

namespace {

template <class T> void applyClientChange(T& field, const std::optional<T>& change) {
    if (change) {
        field = *change;
    }
}

} // namespace

InviteFormState InviteFormState::copyWith(const Changes& changes) const {
    InviteFormState next = *this;
    applyClientChange(next.step, changes.step);
    applyClientChange(next.email, changes.email);
    applyClientChange(next.lookup, changes.lookup);
    applyClientChange(next.selected, changes.selected);
    applyClientChange(next.isLookingUp, changes.isLookingUp);
    applyClientChange(next.lookupError, changes.lookupError);
    applyClientChange(next.agreedToTerms, changes.agreedToTerms);
    return next;
}

bool InviteFormState::canBrowse() const {
    return isValidEmail(email.trimmed());
}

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
    case InviteStep::terms:
        return false;
    }
    return false;
}

bool InviteFormState::canSubmit() const {
    return isEmailResolved() && selected && agreedToTerms;
}

ClientInvitationState ClientInvitationState::copyWith(const Changes& changes) const {
    ClientInvitationState next = *this;
    applyClientChange(next.invitations, changes.invitations);
    applyClientChange(next.meta, changes.meta);
    applyClientChange(next.tab, changes.tab);
    applyClientChange(next.query, changes.query);
    applyClientChange(next.isLoading, changes.isLoading);
    applyClientChange(next.error, changes.error);
    if (changes.clearForm) {
        next.form.reset();
    } else if (changes.form) {
        next.form = changes.form;
    }
    applyClientChange(next.isSubmitting, changes.isSubmitting);
    applyClientChange(next.actionError, changes.actionError);
    applyClientChange(next.justCreated, changes.justCreated);
    applyClientChange(next.justResent, changes.justResent);
    applyClientChange(next.resendingId, changes.resendingId);
    applyClientChange(next.revokingId, changes.revokingId);
    if (changes.terms) {
        next.terms = changes.terms;
    }
    applyClientChange(next.isLoadingTerms, changes.isLoadingTerms);
    applyClientChange(next.termsError, changes.termsError);
    applyClientChange(next.openedClient, changes.openedClient);
    return next;
}

int ClientInvitationTabs::indexOf(ClientInvitationStatus status) {
    for (int i = 0; i < int(std::size(order)); ++i) {
        if (order[i] == status) {
            return i;
        }
    }
    return 0;
}

/*
 * Derives the next role write state from the current one, leaving the original untouched.
 */
#include "features/role_permission/presentation/providers/role_management_state.h"

#include "utils/common/apply_change.h"

// On a loading state, copyWith(false, "x") ends the loading and sets error to "x", while
// successMessage and needsCompany stay as they were.
RoleManagementState RoleManagementState::copyWith(bool loading, std::optional<QString> errorText,
                                                  std::optional<QString> success,
                                                  std::optional<bool> company) const {
    RoleManagementState next = *this;
    next.isLoading = loading;
    applyChange(next.error, std::move(errorText));
    applyChange(next.successMessage, std::move(success));
    applyChange(next.needsCompany, company);
    return next;
}

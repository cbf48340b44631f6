/*
 * Builds the next access state by copying the current one and laying the given changes over the
 * copy, so a field left out keeps its value and the state it is called on stays untouched.
 */
#include "features/client_invitation/presentation/client_template_access_state.h"

#include "utils/common/apply_change.h"

ClientTemplateAccessState ClientTemplateAccessState::copyWith(const Changes& changes) const {
    ClientTemplateAccessState next = *this;
    applyChange(next.templates, changes.templates);
    applyChange(next.baseline, changes.baseline);
    applyChange(next.ticked, changes.ticked);
    applyChange(next.previewId, changes.previewId);
    applyChange(next.isLoading, changes.isLoading);
    applyChange(next.error, changes.error);
    applyChange(next.isSaving, changes.isSaving);
    applyChange(next.saveError, changes.saveError);
    return next;
}

#include "features/client_invitation/presentation/client_template_access_state.h"

ClientTemplateAccessState ClientTemplateAccessState::copyWith(const Changes& changes) const {
    ClientTemplateAccessState next = *this;
    if (changes.templates) {
        next.templates = *changes.templates;
    }
    if (changes.baseline) {
        next.baseline = *changes.baseline;
    }
    if (changes.ticked) {
        next.ticked = *changes.ticked;
    }
    if (changes.previewId) {
        next.previewId = *changes.previewId;
    }
    if (changes.isLoading) {
        next.isLoading = *changes.isLoading;
    }
    if (changes.error) {
        next.error = *changes.error;
    }
    if (changes.isSaving) {
        next.isSaving = *changes.isSaving;
    }
    if (changes.saveError) {
        next.saveError = *changes.saveError;
    }
    return next;
}

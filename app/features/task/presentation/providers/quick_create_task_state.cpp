#include "features/task/presentation/providers/quick_create_task_state.h"

#include "utils/common/apply_change.h"

QuickCreateTaskState QuickCreateTaskState::copyWith(const QuickCreateTaskStateChanges& c) const {
    QuickCreateTaskState next = *this;
    applyChange(next.isExpanded, c.isExpanded);
    applyChange(next.title, c.title);
    applyChange(next.description, c.description);
    applyChange(next.priority, c.priority, c.clearPriority);
    applyChange(next.dueAt, c.dueAt, c.clearDueAt);
    applyChange(next.hasDueTime, c.hasDueTime);
    applyChange(next.assignees, c.assignees);
    applyChange(next.isSubmitting, c.isSubmitting);
    applyChange(next.error, c.error, c.clearError);
    return next;
}

bool QuickCreateTaskState::canSubmit() const {
    return !isSubmitting && !title.trimmed().isEmpty() && !description.trimmed().isEmpty() &&
           !(priority == RequestTicketPriority::scheduled && !dueAt);
}

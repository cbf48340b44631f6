/*
 * Reduces a loaded template's assignee list to a single choice: one source and the ids that belong
 * to it. The first assignee decides the source, and the other two methods build on assigneeSource.
 */
#include "features/ticket_template/domain/entities/ticket_template_detail.h"

std::optional<TicketTemplateActorSource> TicketTemplateDetail::assigneeSource() const {
    if (assigneeMode != TicketTemplateAssigneeMode::selected || assignees.isEmpty()) {
        return std::nullopt;
    }
    return assignees.first().source;
}

TicketTemplateAssignee TicketTemplateDetail::assignee() const {
    return ticket_template_assignee_source::assigneeOf(assigneeSource());
}

QStringList TicketTemplateDetail::assigneeTargetIds() const {
    const std::optional<TicketTemplateActorSource> source = assigneeSource();
    QStringList ids;
    if (!source) {
        return ids;
    }
    for (const TicketTemplateActorSpec& spec : assignees) {
        // With user 1, position 4 and user 2 as assignees, the result is 1 and 2.
        if (spec.source == *source) {
            ids.append(spec.refId);
        }
    }
    return ids;
}

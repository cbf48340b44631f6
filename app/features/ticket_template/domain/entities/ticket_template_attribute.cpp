/*
 * Decides whether a custom field is filled in enough, by the same test writeAttributes uses to
 * skip fields.
 */
#include "features/ticket_template/domain/entities/ticket_template_attribute.h"

bool TicketTemplateAttribute::isComplete() const {
    if (kind == TicketTemplateAttributeKind::inputTextField) {
        return !label.trimmed().isEmpty();
    }
    for (const QString& entry : entries) {
        if (!entry.trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

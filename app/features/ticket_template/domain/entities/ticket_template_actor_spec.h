#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QString>

#include <optional>

// One approver, assignee or task assignee of a template.
struct TicketTemplateActorSpec {
    TicketTemplateActorSource source = TicketTemplateActorSource::user;
    QString refId;
    TicketTemplateActorScope scope = TicketTemplateActorScope::company;
    std::optional<QString> name;
    std::optional<QString> profile;

    // A company-wide member entry, as the editor makes from a chosen id.
    static TicketTemplateActorSpec member(const QString& id) {
        return {TicketTemplateActorSource::user, id, TicketTemplateActorScope::company, {}, {}};
    }

    bool operator==(const TicketTemplateActorSpec&) const = default;
};

#pragma once

#include "features/ticket_template/domain/entities/ticket_template_actor_spec.h"
#include "features/ticket_template/domain/entities/ticket_template_approval_step.h"
#include "features/ticket_template/domain/entities/ticket_template_attribute.h"
#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One audience entry: who may raise tickets from a template.
struct TicketTemplateAudienceRef {
    TicketTemplateAudience audience = TicketTemplateAudience::members;
    // The member, position, department or client company; none for an audience without one.
    std::optional<QString> targetId;
    std::optional<QString> name;

    bool operator==(const TicketTemplateAudienceRef&) const = default;
};

// A whole template as loaded for viewing or copying.
struct TicketTemplateDetail {
    QString id;
    QString name;
    TicketTemplateKind kind = TicketTemplateKind::requestForm;
    bool isExternal = false;
    QList<TicketTemplateAudienceRef> audiences;
    QList<TicketTemplateActorSpec> assignees;
    TicketTemplateAssigneeMode assigneeMode = TicketTemplateAssigneeMode::all;
    QStringList approveOptionLabels;
    QStringList rejectOptionLabels;
    QList<TicketTemplateAttribute> attributes;
    QList<TicketTemplateApprovalStep> steps;

    // The first assignee's source when the mode is `selected` and there is one.
    std::optional<TicketTemplateActorSource> assigneeSource() const;
    TicketTemplateAssignee assignee() const;
    // The ref ids of the assignees of that source only, in order.
    QStringList assigneeTargetIds() const;

    bool operator==(const TicketTemplateDetail&) const = default;
};

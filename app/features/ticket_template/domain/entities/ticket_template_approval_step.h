#pragma once

#include "features/ticket_template/domain/entities/ticket_template_actor_spec.h"
#include "features/ticket_template/domain/entities/ticket_template_attribute.h"
#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QList>
#include <QString>
#include <QStringList>

// One approve or reject reason; the label is kept as typed.
struct TicketTemplateStepReason {
    QString label;
    // Choosing this reason turns the ticket into a purchase request.
    bool purchaseRequest = false;

    // The label has characters other than white space.
    bool isFilled() const { return !label.trimmed().isEmpty(); }

    bool operator==(const TicketTemplateStepReason&) const = default;
};

// One step of a template's approval chain. `id` is the server's or a local one and is never
// sent; `id`, `mode` and `expenseOrigin` are fixed once the step exists.
struct TicketTemplateApprovalStep {
    QString id;
    WorkRequestStepMode mode = WorkRequestStepMode::decide;
    // Approvers come from the company's expense-approver ladder, not from `actors`.
    bool expenseOrigin = false;
    // Read only: the server's approver mode "expense"; never written.
    bool purchaseRequestEnabled = false;
    // The expense limit as the server sent it; never written.
    QString maxAmount;
    QList<TicketTemplateActorSpec> actors;
    bool attributeEnabled = false;
    QList<TicketTemplateAttribute> attributes;
    QList<TicketTemplateStepReason> approveReasons;
    QList<TicketTemplateStepReason> rejectReasons;
    bool taskAssign = false;
    TicketTemplateAssignee taskAssignee = TicketTemplateAssignee::all;
    QStringList taskAssigneeTargetIds;

    QList<TicketTemplateActorSpec> memberApprovers() const;
    QStringList memberApproverIds() const;
    // The actors that are not members, in order, then one member entry per id.
    TicketTemplateApprovalStep withMemberApprovers(const QStringList& ids) const;
    QList<TicketTemplateStepReason> filledApproveReasons() const;
    QList<TicketTemplateStepReason> filledRejectReasons() const;
    // A filled approve reason asks for a purchase request.
    bool hasPurchaseRequestReason() const;
    // Empty for `all`; otherwise one company-wide entry per target id of the task
    // assignee's source.
    QList<TicketTemplateActorSpec> taskAssigneeSpecs() const;

    bool operator==(const TicketTemplateApprovalStep&) const = default;
};

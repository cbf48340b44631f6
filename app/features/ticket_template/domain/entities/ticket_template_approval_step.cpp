/*
 * Answers questions about one approval step and makes changed copies of it. Members, meaning
 * actors whose source is user, are edited as a plain id list, while the step's other actors are
 * carried along untouched. The filled reasons are what a save writes, so blank ones stay in the
 * step but are not sent.
 */
#include "features/ticket_template/domain/entities/ticket_template_approval_step.h"

namespace {

QList<TicketTemplateStepReason> filledReasons(const QList<TicketTemplateStepReason>& reasons) {
    QList<TicketTemplateStepReason> filled;
    for (const TicketTemplateStepReason& reason : reasons) {
        if (reason.isFilled()) {
            filled.append(reason);
        }
    }
    return filled;
}

} // namespace

QList<TicketTemplateActorSpec> TicketTemplateApprovalStep::memberApprovers() const {
    QList<TicketTemplateActorSpec> members;
    for (const TicketTemplateActorSpec& actor : actors) {
        if (actor.source == TicketTemplateActorSource::user) {
            members.append(actor);
        }
    }
    return members;
}

QStringList TicketTemplateApprovalStep::memberApproverIds() const {
    QStringList ids;
    for (const TicketTemplateActorSpec& actor : memberApprovers()) {
        ids.append(actor.refId);
    }
    return ids;
}

// Works on a copy; this step is unchanged. With user 1, department 5 and user 2 as actors and the
// ids 2 and 9, the result is department 5, user 2, user 9. User 2 is a new entry too, company-wide
// and without any name or profile it had.
TicketTemplateApprovalStep
TicketTemplateApprovalStep::withMemberApprovers(const QStringList& ids) const {
    TicketTemplateApprovalStep copy = *this;
    copy.actors.clear();
    for (const TicketTemplateActorSpec& actor : actors) {
        if (actor.source != TicketTemplateActorSource::user) {
            copy.actors.append(actor);
        }
    }
    for (const QString& id : ids) {
        copy.actors.append(TicketTemplateActorSpec::member(id));
    }
    return copy;
}

QList<TicketTemplateStepReason> TicketTemplateApprovalStep::filledApproveReasons() const {
    return filledReasons(approveReasons);
}

QList<TicketTemplateStepReason> TicketTemplateApprovalStep::filledRejectReasons() const {
    return filledReasons(rejectReasons);
}

// Reject reasons are not looked at, and a marked reason with a blank label does not count.
bool TicketTemplateApprovalStep::hasPurchaseRequestReason() const {
    for (const TicketTemplateStepReason& reason : approveReasons) {
        if (reason.purchaseRequest && reason.isFilled()) {
            return true;
        }
    }
    return false;
}

QList<TicketTemplateActorSpec> TicketTemplateApprovalStep::taskAssigneeSpecs() const {
    const std::optional<TicketTemplateActorSource> source =
        ticket_template_assignee_source::actorSource(taskAssignee);
    QList<TicketTemplateActorSpec> specs;
    if (!source) {
        return specs;
    }
    for (const QString& id : taskAssigneeTargetIds) {
        specs.append({*source, id, TicketTemplateActorScope::company, {}, {}});
    }
    return specs;
}

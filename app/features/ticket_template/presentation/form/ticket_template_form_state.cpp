/*
 * Derives what the template editor needs from its form content: a form copied from a saved
 * template, the first thing that blocks the user, the request to save, and a reshaped approval
 * chain. A state comes from fromDetail or copyWith, the blocker methods inspect it, and toRequest
 * turns it into the data to send. Both approvalBlocker and toRequest read the chain through
 * effectiveSteps, so the steps checked are the steps sent. toRequest checks nothing itself, so
 * canSubmit has to hold before its result is used.
 */
#include "features/ticket_template/presentation/form/ticket_template_form_state.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "utils/common/apply_change.h"

namespace {

using TicketTemplateText = const QString& (TicketTemplateTexts::*)() const;

// Returns a pointer to the text getter rather than the text, so the lookup happens on the texts
// object that localizedMessage is given.
TicketTemplateText ticketTemplateBlockerText(TicketTemplateBlocker blocker) {
    switch (blocker) {
    case TicketTemplateBlocker::nameRequired:
        return &TicketTemplateTexts::template_name_required;
    case TicketTemplateBlocker::approveReasonRequired:
        return &TicketTemplateTexts::template_approve_reason_required;
    case TicketTemplateBlocker::rejectReasonRequired:
        return &TicketTemplateTexts::template_reject_reason_required;
    case TicketTemplateBlocker::attributeIncomplete:
        return &TicketTemplateTexts::template_attribute_incomplete;
    case TicketTemplateBlocker::stepsRequired:
        return &TicketTemplateTexts::template_steps_required;
    case TicketTemplateBlocker::stepApproversRequired:
        return &TicketTemplateTexts::template_step_approvers_required;
    case TicketTemplateBlocker::assigneeTargetRequired:
        return &TicketTemplateTexts::template_assignee_target_required;
    case TicketTemplateBlocker::taskAssigneeRequired:
        // Leaves the switch for the return below it, which gives the function a result on every
        // path.
        break;
    }
    return &TicketTemplateTexts::template_task_assignee_required;
}

// An empty list counts as complete, so attributes that are switched on but hold no entry do not
// block.
bool anyIncomplete(const QList<TicketTemplateAttribute>& attributes) {
    for (const TicketTemplateAttribute& attribute : attributes) {
        if (!attribute.isComplete()) {
            return true;
        }
    }
    return false;
}

// Wraps plain labels as step reasons, in the same order, with the second member of each set to
// false.
QList<TicketTemplateStepReason> reasonsOf(const QStringList& labels) {
    QList<TicketTemplateStepReason> reasons;
    for (const QString& label : labels) {
        reasons.append({label, false});
    }
    return reasons;
}

} // namespace

QString TicketTemplateBlock::localizedMessage(const AppLocalizations& texts) const {
    // The selected getter is called through its member pointer; the outer parentheses are needed
    // because a call binds tighter than `.*`.
    const QString message = (texts.ticketTemplateTexts().*ticketTemplateBlockerText(blocker))();
    if (!stepNo) {
        return message;
    }
    return message + QStringLiteral(" — ") + texts.ticketTemplateTexts().ticket_template_step() +
           QLatin1Char(' ') + QString::number(*stepNo);
}

// Fields not assigned here keep their defaults, so a copied form opens on the request page with no
// error and no submission running.
TicketTemplateFormState TicketTemplateFormState::fromDetail(const TicketTemplateDetail& detail) {
    QList<TicketTemplateApprovalStep> steps = detail.steps;
    // first() must not be called on an empty list, so a template without steps skips the fallback.
    if (!steps.isEmpty()) {
        TicketTemplateApprovalStep& first = steps.first();
        // The two reason lists fall back separately: a first step with its own approve reasons but
        // no reject reasons keeps the former and takes only the latter from the template.
        if (first.approveReasons.isEmpty()) {
            first.approveReasons = reasonsOf(detail.approveOptionLabels);
        }
        if (first.rejectReasons.isEmpty()) {
            first.rejectReasons = reasonsOf(detail.rejectOptionLabels);
        }
    }
    TicketTemplateFormState state;
    state.name = detail.name;
    state.isExternal = detail.isExternal;
    state.kind = detail.kind;
    // The switch is derived from the saved mode and stays off for a request form, whatever mode
    // its detail carries.
    state.assigneeEnabled = detail.kind == TicketTemplateKind::supportTicket &&
                            detail.assigneeMode != TicketTemplateAssigneeMode::none;
    state.assignee = detail.assignee();
    state.assigneeTargetIds = detail.assigneeTargetIds();
    state.attributeEnabled = !detail.attributes.isEmpty();
    state.attributes = detail.attributes;
    state.approvalSteps = std::move(steps);
    return state;
}

TicketTemplateFormState
TicketTemplateFormState::copyWith(const TicketTemplateFormStateChanges& changes) const {
    // Starts from a full copy, so a field missing from `changes` keeps its value. An empty
    // optional there means "not given", which is why emptying `error` needs a flag of its own.
    TicketTemplateFormState next = *this;
    applyChange(next.step, changes.step);
    applyChange(next.name, changes.name);
    applyChange(next.isExternal, changes.isExternal);
    applyChange(next.kind, changes.kind);
    applyChange(next.assigneeEnabled, changes.assigneeEnabled);
    applyChange(next.assignee, changes.assignee);
    applyChange(next.assigneeTargetIds, changes.assigneeTargetIds);
    applyChange(next.attributeEnabled, changes.attributeEnabled);
    applyChange(next.attributes, changes.attributes);
    applyChange(next.approvalSteps, changes.approvalSteps);
    applyChange(next.isSubmitting, changes.isSubmitting);
    applyChange(next.error, changes.error, changes.clearError);
    return next;
}

QList<TicketTemplateApprovalStep> TicketTemplateFormState::effectiveSteps() const {
    if (kind == TicketTemplateKind::requestForm) {
        return approvalSteps;
    }
    if (approvalSteps.isEmpty()) {
        return {};
    }
    // Works on a copy: approvalSteps keeps the settings removed here. Approvers and step
    // attributes stay in the copy, and approvalBlocker still checks them.
    TicketTemplateApprovalStep first = approvalSteps.first();
    first.purchaseRequestEnabled = false;
    first.maxAmount.clear();
    first.approveReasons.clear();
    first.rejectReasons.clear();
    first.taskAssign = false;
    first.taskAssigneeTargetIds.clear();
    return {first};
}

std::optional<TicketTemplateBlock> TicketTemplateFormState::requestBlocker() const {
    // A name of spaces alone counts as missing, matching the trimmed name that toRequest sends.
    if (name.trimmed().isEmpty()) {
        return TicketTemplateBlock{TicketTemplateBlocker::nameRequired, std::nullopt};
    }
    // Incomplete attributes behind a switched-off toggle do not block, since toRequest leaves them
    // out.
    if (attributeEnabled && anyIncomplete(attributes)) {
        return TicketTemplateBlock{TicketTemplateBlocker::attributeIncomplete, std::nullopt};
    }
    return std::nullopt;
}

// Checks the chain one rule at a time, not one step at a time. With reasons missing on step 1 and
// approvers missing on step 3, step 3 is reported first, because the approver pass covers the
// whole chain before the reason pass starts.
std::optional<TicketTemplateBlock> TicketTemplateFormState::approvalBlocker() const {
    const QList<TicketTemplateApprovalStep> steps = effectiveSteps();
    if (steps.isEmpty()) {
        return TicketTemplateBlock{TicketTemplateBlocker::stepsRequired, std::nullopt};
    }
    const bool requestForm = kind == TicketTemplateKind::requestForm;
    // Turns a list index into the number shown, so index 1 becomes step 2. A support ticket has
    // just one effective step, so its blockers carry no number.
    const auto numbered = [requestForm](qsizetype index) {
        return requestForm ? std::optional<int>(static_cast<int>(index) + 1) : std::nullopt;
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Expense steps may have no approvers; the reason pass below exempts them too, but the
        // task and attribute passes do not.
        if (!steps.at(i).expenseOrigin && steps.at(i).actors.isEmpty()) {
            return TicketTemplateBlock{TicketTemplateBlocker::stepApproversRequired, numbered(i)};
        }
    }
    if (requestForm) {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const TicketTemplateApprovalStep& step = steps.at(i);
            if (step.expenseOrigin) {
                continue;
            }
            // Only filled reasons count, so a list holding nothing but blank entries still blocks.
            if (step.filledApproveReasons().isEmpty()) {
                return TicketTemplateBlock{TicketTemplateBlocker::approveReasonRequired,
                                           numbered(i)};
            }
            if (step.filledRejectReasons().isEmpty()) {
                return TicketTemplateBlock{TicketTemplateBlocker::rejectReasonRequired,
                                           numbered(i)};
            }
        }
    } else if (assigneeEnabled && assignee != TicketTemplateAssignee::all &&
               assigneeTargetIds.isEmpty()) {
        // Reached when handlers are switched on and narrowed to a group, yet none is picked; `all`
        // needs no targets.
        return TicketTemplateBlock{TicketTemplateBlocker::assigneeTargetRequired, std::nullopt};
    }
    if (requestForm) {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const TicketTemplateApprovalStep& step = steps.at(i);
            // A task that goes to `all` passes with an empty target list; the other assignee
            // choices need at least one id.
            if (step.taskAssign && step.taskAssignee != TicketTemplateAssignee::all &&
                step.taskAssigneeTargetIds.isEmpty()) {
                return TicketTemplateBlock{TicketTemplateBlocker::taskAssigneeRequired,
                                           numbered(i)};
            }
        }
    }
    // Runs for both kinds and includes expense steps, but looks only at steps whose own attribute
    // switch is on.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const TicketTemplateApprovalStep& step = steps.at(i);
        if (step.attributeEnabled && anyIncomplete(step.attributes)) {
            return TicketTemplateBlock{TicketTemplateBlocker::attributeIncomplete, numbered(i)};
        }
    }
    return std::nullopt;
}

std::optional<TicketTemplateBlock> TicketTemplateFormState::blocker() const {
    if (std::optional<TicketTemplateBlock> request = requestBlocker()) {
        return request;
    }
    // Chain problems are held back until the approval page is open. canSubmit ignores the page, so
    // it can be false while this returns nothing.
    if (step == TicketTemplateFormStep::request) {
        return std::nullopt;
    }
    return approvalBlocker();
}

SaveTicketTemplateRequest TicketTemplateFormState::toRequest() const {
    SaveTicketTemplateRequest request;
    request.name = name.trimmed();
    request.kind = kind;
    request.isExternal = isExternal;
    if (kind == TicketTemplateKind::supportTicket) {
        const std::optional<TicketTemplateActorSource> source =
            ticket_template_assignee_source::actorSource(assignee);
        // Ids picked earlier can remain in the state after the switch goes off, so both conditions
        // are needed to keep them out of the request.
        if (assigneeEnabled && source) {
            for (const QString& id : assigneeTargetIds) {
                request.assignees.append({*source, id, TicketTemplateActorScope::company, {}, {}});
            }
        }
        // The switch is tested before the source, because a disabled form may still hold a
        // narrowed assignee. Enabled with a source and two ids gives two assignees and mode
        // `selected`; enabled without a source gives `all` and no assignees.
        if (!assigneeEnabled) {
            request.assigneeMode = TicketTemplateAssigneeMode::none;
        } else if (!source) {
            request.assigneeMode = TicketTemplateAssigneeMode::all;
        } else {
            request.assigneeMode = TicketTemplateAssigneeMode::selected;
        }
    }
    if (attributeEnabled) {
        request.attributes = attributes;
    }
    request.steps = effectiveSteps();
    return request;
}

TicketTemplateApprovalStep ticket_template_steps::newStep(const QString& id) {
    TicketTemplateApprovalStep step;
    step.id = id;
    return step;
}

// expenseOrigin is the mark by which approvalBlocker exempts a step and withExpenseSteps
// recognises one it may reuse or drop.
TicketTemplateApprovalStep ticket_template_steps::newExpenseStep(const QString& id) {
    TicketTemplateApprovalStep step = newStep(id);
    step.expenseOrigin = true;
    return step;
}

QList<TicketTemplateApprovalStep>
ticket_template_steps::chainForKind(TicketTemplateKind kind,
                                    const QList<TicketTemplateApprovalStep>& steps,
                                    const TicketTemplateIdMaker& makeId) {
    // makeId is called only here, so an existing chain keeps its ids. This also guards the first()
    // call below.
    if (steps.isEmpty()) {
        return {newStep(makeId())};
    }
    if (kind == TicketTemplateKind::supportTicket) {
        return {steps.first()};
    }
    return steps;
}

// Rebuilds the chain from its ordinary steps. With A and C having a purchase-request reason and B
// none, the chain A, E1, B, E2, C becomes A, E1, B, C, E3: E1 is reused, E2 is dropped and E3 is
// new. Running it again on that result changes nothing.
QList<TicketTemplateApprovalStep>
ticket_template_steps::withExpenseSteps(const QList<TicketTemplateApprovalStep>& steps,
                                        const TicketTemplateIdMaker& makeId) {
    QList<TicketTemplateApprovalStep> chain;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const TicketTemplateApprovalStep& step = steps.at(i);
        // Expense steps are never copied from their own position; one survives only when the step
        // before it picks it up below.
        if (step.expenseOrigin) {
            continue;
        }
        chain.append(step);
        if (!step.hasPurchaseRequestReason()) {
            continue;
        }
        // The bounds test must come first, since at() may not be called past the end when the last
        // step needs an expense step.
        if (i + 1 < steps.size() && steps.at(i + 1).expenseOrigin) {
            chain.append(steps.at(i + 1));
        } else {
            chain.append(newExpenseStep(makeId()));
        }
    }
    return chain;
}

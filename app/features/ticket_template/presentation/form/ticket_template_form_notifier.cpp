/*
 * Runs the template form, from its first state through each edit to the submit. Every edit copies
 * the current state or one of its lists, changes the copy and publishes it, so lists inside the
 * state are not altered in place. Edits to a single approval step go through updateSteps, but
 * removing a step or changing its approve reasons also passes the whole chain through
 * withExpenseSteps. submit turns the state into one request and leaves either a created template
 * for the caller or an error message in the state.
 */
#include "features/ticket_template/presentation/form/ticket_template_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/ticket_template/domain/repositories/ticket_template_repository.h"
#include "features/ticket_template/domain/ticket_template_local_ids.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"

TicketTemplateFormNotifier::TicketTemplateFormNotifier(std::optional<QString> templateId)
    : templateId_(std::move(templateId)) {
}

TicketTemplateFormState TicketTemplateFormNotifier::build(Ref& ref) {
    if (!templateId_) {
        TicketTemplateFormState blank = TicketTemplateFormState::blank();
        // A new template starts with one step, and removeApprovalStep refuses the first position,
        // so that method cannot empty the chain.
        blank.approvalSteps = {ticket_template_steps::newStep(
            ticket_template_local_ids::next(ref.timeSource().now()))};
        return blank;
    }
    const AsyncValue<TicketTemplateDetail>& detail =
        ref.watch(ticketTemplateDetailProvider(*templateId_)).state();
    // A blank form is shown until the detail has settled; since the detail is watched, its arrival
    // builds the state again from the loaded template.
    if (detail.hasValue() && !detail.isLoading() && !detail.hasError()) {
        return TicketTemplateFormState::fromDetail(detail.value());
    }
    return TicketTemplateFormState::blank();
}

// Takes the time from the ref's time source, as build does for the first step, so ids depend on
// that source and not on a direct clock call.
QString TicketTemplateFormNotifier::nextId() const {
    return ticket_template_local_ids::next(ref().timeSource().now());
}

void TicketTemplateFormNotifier::setName(const QString& name) {
    setState(state().copyWith({.name = name}));
}

void TicketTemplateFormNotifier::setKind(TicketTemplateKind kind) {
    // Without this, picking the current kind again would run the resets below and could clear
    // reasons or assignee targets.
    if (kind == state().kind) {
        return;
    }
    // The callback supplies an id for any step that chainForKind has to create.
    QList<TicketTemplateApprovalStep> chain = ticket_template_steps::chainForKind(
        kind, state().approvalSteps, [this] { return nextId(); });
    const bool support = kind == TicketTemplateKind::supportTicket;
    // Support tickets keep no approve or reject reasons, so switching to that kind discards them
    // from every step.
    if (support) {
        for (TicketTemplateApprovalStep& step : chain) {
            step.approveReasons.clear();
            step.rejectReasons.clear();
        }
    }
    // Kind, assignee and chain change in one update, so no listener sees the new kind with the old
    // steps. Any kind but a support ticket loses its assignee targets, and switching back does not
    // restore them.
    setState(state().copyWith({
        .kind = kind,
        .assigneeEnabled = support && state().assigneeEnabled,
        .assigneeTargetIds = support ? state().assigneeTargetIds : QStringList(),
        .approvalSteps = std::move(chain),
    }));
}

void TicketTemplateFormNotifier::toggleExternal() {
    setState(state().copyWith({.isExternal = !state().isExternal}));
}

void TicketTemplateFormNotifier::addAttribute(TicketTemplateAttributeKind kind) {
    QList<TicketTemplateAttribute> attributes = state().attributes;
    attributes.append({nextId(), kind, {}, {}, {}});
    setState(state().copyWith({.attributes = std::move(attributes)}));
}

// An unknown id removes nothing, though the state is still published.
void TicketTemplateFormNotifier::removeAttribute(const QString& id) {
    QList<TicketTemplateAttribute> attributes = state().attributes;
    attributes.removeIf([&id](const TicketTemplateAttribute& a) { return a.id == id; });
    setState(state().copyWith({.attributes = std::move(attributes)}));
}

// Copies only the label, placeholder and entries into the attribute with the same id. Its kind
// stays as stored even if the argument carries another, and an unknown id changes nothing.
void TicketTemplateFormNotifier::setAttribute(const TicketTemplateAttribute& attribute) {
    QList<TicketTemplateAttribute> attributes = state().attributes;
    for (TicketTemplateAttribute& existing : attributes) {
        if (existing.id == attribute.id) {
            existing.label = attribute.label;
            existing.placeholder = attribute.placeholder;
            existing.entries = attribute.entries;
        }
    }
    setState(state().copyWith({.attributes = std::move(attributes)}));
}

void TicketTemplateFormNotifier::setAttributeEnabled(bool enabled) {
    setState(state().copyWith({.attributeEnabled = enabled}));
}

void TicketTemplateFormNotifier::goNext() {
    // Leaving the request step is guarded, while goBack is not; both change only the step, so
    // entered values survive moving back and forth.
    if (state().canLeaveRequestStep()) {
        setState(state().copyWith({.step = TicketTemplateFormStep::approval}));
    }
}

void TicketTemplateFormNotifier::goBack() {
    setState(state().copyWith({.step = TicketTemplateFormStep::request}));
}

void TicketTemplateFormNotifier::clearError() {
    if (state().error) {
        setState(state().copyWith({.clearError = true}));
    }
}

void TicketTemplateFormNotifier::addApprovalStep() {
    QList<TicketTemplateApprovalStep> steps = state().approvalSteps;
    steps.append(ticket_template_steps::newStep(nextId()));
    replaceSteps(std::move(steps));
}

void TicketTemplateFormNotifier::removeApprovalStep(const QString& stepId) {
    const QList<TicketTemplateApprovalStep>& steps = state().approvalSteps;
    qsizetype index = -1;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps.at(i).id == stepId) {
            index = i;
            break;
        }
    }
    // An index of -1 means the step was not found and 0 is the first step; both are refused, as is
    // a step with expenseOrigin set. Testing the index first keeps at() from being called with -1.
    if (index <= 0 || steps.at(index).expenseOrigin) {
        return;
    }
    // steps refers to the list inside the state, so the removal is done on a copy.
    QList<TicketTemplateApprovalStep> remaining = steps;
    remaining.removeAt(index);
    replaceSteps(ticket_template_steps::withExpenseSteps(remaining, [this] { return nextId(); }));
}

void TicketTemplateFormNotifier::setAssigneeEnabled(bool enabled) {
    // Switching off also empties the targets, so switching on again starts with none; the assignee
    // type is kept.
    setState(state().copyWith({
        .assigneeEnabled = enabled,
        .assigneeTargetIds = enabled ? state().assigneeTargetIds : QStringList(),
    }));
}

void TicketTemplateFormNotifier::setAssignee(TicketTemplateAssignee assignee) {
    // Targets are ids chosen for one assignee type, so a new type clears them. Picking the same
    // type again returns here and keeps them.
    if (assignee == state().assignee) {
        return;
    }
    setState(state().copyWith({.assignee = assignee, .assigneeTargetIds = QStringList()}));
}

void TicketTemplateFormNotifier::setAssigneeTargets(const QStringList& ids) {
    setState(state().copyWith({.assigneeTargetIds = ids}));
}

void TicketTemplateFormNotifier::setStepApprovers(const QString& stepId,
                                                  const QStringList& memberIds) {
    // withMemberApprovers yields a whole step, which takes the place of the old one in the copied
    // list.
    updateSteps(stepId, [&memberIds](TicketTemplateApprovalStep& step) {
        step = step.withMemberApprovers(memberIds);
    });
}

void TicketTemplateFormNotifier::setStepApproveReasons(
    const QString& stepId, const QList<TicketTemplateStepReason>& reasons) {
    // Does not use updateSteps, which would publish the chain before withExpenseSteps has run.
    // Here the new reasons and the adjusted chain arrive in one update.
    QList<TicketTemplateApprovalStep> steps = state().approvalSteps;
    for (TicketTemplateApprovalStep& step : steps) {
        if (step.id == stepId) {
            step.approveReasons = reasons;
        }
    }
    replaceSteps(ticket_template_steps::withExpenseSteps(steps, [this] { return nextId(); }));
}

void TicketTemplateFormNotifier::setStepRejectReasons(
    const QString& stepId, const QList<TicketTemplateStepReason>& reasons) {
    updateSteps(stepId,
                [&reasons](TicketTemplateApprovalStep& step) { step.rejectReasons = reasons; });
}

void TicketTemplateFormNotifier::setStepTaskAssign(const QString& stepId, bool enabled) {
    updateSteps(stepId, [enabled](TicketTemplateApprovalStep& step) {
        step.taskAssign = enabled;
        // Same rule as for the ticket's own assignee: switching off drops the targets but keeps
        // the assignee type.
        if (!enabled) {
            step.taskAssigneeTargetIds.clear();
        }
    });
}

void TicketTemplateFormNotifier::setStepTaskAssignee(const QString& stepId,
                                                     TicketTemplateAssignee assignee) {
    updateSteps(stepId, [assignee](TicketTemplateApprovalStep& step) {
        // Only a real change of type clears the targets; choosing the same type again leaves them
        // alone.
        if (step.taskAssignee != assignee) {
            step.taskAssignee = assignee;
            step.taskAssigneeTargetIds.clear();
        }
    });
}

void TicketTemplateFormNotifier::setStepTaskAssigneeTargets(const QString& stepId,
                                                            const QStringList& ids) {
    updateSteps(stepId,
                [&ids](TicketTemplateApprovalStep& step) { step.taskAssigneeTargetIds = ids; });
}

void TicketTemplateFormNotifier::setStepAttributeEnabled(const QString& stepId, bool enabled) {
    updateSteps(stepId,
                [enabled](TicketTemplateApprovalStep& step) { step.attributeEnabled = enabled; });
}

void TicketTemplateFormNotifier::addStepAttribute(const QString& stepId,
                                                  TicketTemplateAttributeKind kind) {
    const QString id = nextId();
    updateSteps(stepId, [&id, kind](TicketTemplateApprovalStep& step) {
        step.attributes.append({id, kind, {}, {}, {}});
    });
}

void TicketTemplateFormNotifier::setStepAttribute(const QString& stepId,
                                                  const TicketTemplateAttribute& attribute) {
    // Both ids must match: updateSteps finds the step, then the loop finds the attribute. As in
    // setAttribute, the kind cannot be changed this way.
    updateSteps(stepId, [&attribute](TicketTemplateApprovalStep& step) {
        for (TicketTemplateAttribute& existing : step.attributes) {
            if (existing.id == attribute.id) {
                existing.label = attribute.label;
                existing.placeholder = attribute.placeholder;
                existing.entries = attribute.entries;
            }
        }
    });
}

void TicketTemplateFormNotifier::removeStepAttribute(const QString& stepId,
                                                     const QString& attributeId) {
    updateSteps(stepId, [&attributeId](TicketTemplateApprovalStep& step) {
        step.attributes.removeIf(
            [&attributeId](const TicketTemplateAttribute& a) { return a.id == attributeId; });
    });
}

// Applies the change to a copy of the step list and publishes it; an unknown id leaves the steps
// equal to before. The callback has finished when this returns, which is why callers may capture
// their arguments by reference.
void TicketTemplateFormNotifier::updateSteps(
    const QString& stepId, const std::function<void(TicketTemplateApprovalStep&)>& change) {
    QList<TicketTemplateApprovalStep> steps = state().approvalSteps;
    for (TicketTemplateApprovalStep& step : steps) {
        if (step.id == stepId) {
            change(step);
        }
    }
    replaceSteps(std::move(steps));
}

// Publishes the list exactly as given. A caller whose edit affects the expense steps must run
// withExpenseSteps first.
void TicketTemplateFormNotifier::replaceSteps(QList<TicketTemplateApprovalStep> steps) {
    setState(state().copyWith({.approvalSteps = std::move(steps)}));
}

// Gives the created template or none. None alone does not tell a refused call from a failure or a
// closed form; only a failure puts a message in the state.
QCoro::Task<std::optional<TicketTemplate>> TicketTemplateFormNotifier::submit() {
    if (!state().canSubmit() || state().isSubmitting) {
        co_return std::nullopt;
    }
    const SaveTicketTemplateRequest request = state().toRequest();
    // Set before the request goes out, so a second press is turned away by the check above. The
    // error of an earlier attempt is cleared at the same time.
    setState(state().copyWith({.isSubmitting = true, .clearError = true}));
    const std::shared_ptr<TicketTemplateRepository> repository =
        ref().read(ticketTemplateRepositoryProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<TicketTemplate>> saving = repository->createTemplate(request);
    const Result<TicketTemplate> result = co_await saving;
    // Nothing here holds the entry alive, so the form can be gone by now; the token is checked
    // before state() is used again.
    if (!alive) {
        co_return std::nullopt;
    }
    if (const auto* success = result.success()) {
        const TicketTemplate created = success->data;
        setState(state().copyWith({.isSubmitting = false}));
        co_return created;
    }
    const QString message = result.failure()->message;
    devLogAs<TicketTemplateFormNotifier>(QStringLiteral("Template save failed: ") + message);
    // Releases the form for another attempt and shows the message in one update; the entered
    // values are kept.
    setState(state().copyWith({.isSubmitting = false, .error = message}));
    co_return std::nullopt;
}

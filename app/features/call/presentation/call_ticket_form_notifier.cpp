/*
 * Holds the ticket form of a call, checks it against the current time and submits it as a work
 * request. Setters replace the state with a changed copy and thereby drop the last error. The
 * build stores the time source that the later checks need. A submit snapshots the form, sends it,
 * refreshes the ticket lists through a revision counter and finally updates the form if it still
 * exists.
 */
#include "features/call/presentation/call_ticket_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "features/request_ticket/domain/request_ticket_due.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

std::optional<QDateTime> CallTicketFormState::dueMoment() const {
    return requestTicketDueMoment(dueDate, dueTime);
}

bool CallTicketFormState::isDueAtPast(const QDateTime& now) const {
    return requestTicketDueIsPast(dueDate, dueTime, now);
}

// Due date and time must be given together or not at all: a date without a time blocks the submit.
// Either the member takes the ticket or an assignee is chosen. As the due moment is compared with
// `now`, a form can stop being valid without any edit.
bool CallTicketFormState::canSubmit(const QDateTime& now) const {
    return templateId && !title.trimmed().isEmpty() && !description.trimmed().isEmpty() &&
           (assignToMe || !assigneeIds.isEmpty()) && dueDate.has_value() == dueTime.has_value() &&
           !isDueAtPast(now) && !isSubmitting;
}

CallTicketFormState CallTicketFormState::copyWith(const Changes& changes) const {
    CallTicketFormState next = *this;
    applyChange(next.templateId, changes.templateId);
    applyChange(next.title, changes.title);
    applyChange(next.priority, changes.priority);
    // An empty optional means "keep", so removing a due date or time needs its own flag.
    applyChange(next.dueDate, changes.dueDate, changes.clearDueDate);
    applyChange(next.dueTime, changes.dueTime, changes.clearDueTime);
    applyChange(next.assignToMe, changes.assignToMe);
    applyChange(next.assigneeIds, changes.assigneeIds);
    applyChange(next.description, changes.description);
    applyChange(next.isSubmitting, changes.isSubmitting);
    applyChange(next.isSaved, changes.isSaved);
    next.error = changes.error;
    return next;
}

CallTicketFormState CallTicketFormNotifier::build(Ref& ref) {
    // Must be set before canSubmit or isDueAtPast is called, since both dereference it.
    time_ = &ref.timeSource();
    return {};
}

void CallTicketFormNotifier::setTemplate(const QString& templateId) {
    setState(state().copyWith({.templateId = templateId}));
}

void CallTicketFormNotifier::setTitle(const QString& title) {
    setState(state().copyWith({.title = title}));
}

void CallTicketFormNotifier::setPriority(RequestTicketPriority priority) {
    setState(state().copyWith({.priority = priority}));
}

void CallTicketFormNotifier::setDueDate(std::optional<QDate> date) {
    // Passing no date sets the clear flag; without it the old date would stay.
    setState(state().copyWith({.dueDate = date, .clearDueDate = !date}));
}

void CallTicketFormNotifier::setDueTime(std::optional<QTime> time) {
    setState(state().copyWith({.dueTime = time, .clearDueTime = !time}));
}

void CallTicketFormNotifier::setAssignToMe(bool toMe) {
    setState(state().copyWith({.assignToMe = toMe}));
}

// Keeps one assignee at most, though the argument is a list. The last id not already chosen wins:
// with a chosen, [a, b] gives [b].
void CallTicketFormNotifier::setAssignees(const QStringList& ids) {
    QStringList kept;
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
        if (!state().assigneeIds.contains(*it)) {
            kept = {*it};
            break;
        }
    }
    // Nothing new in the list: its last id is kept, so [a] stays [a]. An empty list clears the
    // choice.
    if (kept.isEmpty() && !ids.isEmpty()) {
        kept = {ids.last()};
    }
    setState(state().copyWith({.assigneeIds = kept}));
}

void CallTicketFormNotifier::setDescription(const QString& description) {
    setState(state().copyWith({.description = description}));
}

void CallTicketFormNotifier::clearError() {
    setState(state().copyWith({}));
}

bool CallTicketFormNotifier::canSubmit() const {
    // Reads the clock at every call, so the answer must not be stored for later.
    return state().canSubmit(time_->now());
}

bool CallTicketFormNotifier::isDueAtPast() const {
    return state().isDueAtPast(time_->now());
}

QCoro::Task<void> CallTicketFormNotifier::submit() {
    if (!canSubmit()) {
        // A refused submit sends nothing but still clears an old error.
        setState(state().copyWith({}));
        co_return;
    }
    // A copy, so the request is built from the form as it was when submitted.
    const CallTicketFormState form = state();
    std::optional<QString> assignee;
    // Assigning to oneself takes precedence over a chosen assignee, who stays in the form but is
    // not sent. If the session has no user id, the request carries no assignee.
    if (form.assignToMe) {
        const SessionState& session = ref().read(sessionProvider).state();
        if (session.user && !session.user->id.isEmpty()) {
            assignee = session.user->id;
        }
    } else if (!form.assigneeIds.isEmpty()) {
        assignee = form.assigneeIds.constFirst();
    }
    // Makes canSubmit false before the first suspension, which keeps a second press from raising a
    // second ticket.
    setState(state().copyWith({.isSubmitting = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<RequestTicketRepository> repository =
        ref().read(requestTicketRepositoryProvider);
    // The revision outlives the sheet, so a ticket created after it closed still refreshes lists.
    WorkRequestsRevisionNotifier* revision = &ref().read(workRequestsRevisionProvider);
    // The revision has a lifetime of its own, so it needs a token separate from the form's.
    const LifetimeToken revisionAlive = revision->lifetime();
    SubmitWorkRequestRequest request;
    // Dereferencing is valid here because canSubmit requires a template.
    request.templateId = *form.templateId;
    request.title = form.title;
    request.description = form.description;
    request.priority = workRequestPriorityOf(form.priority);
    request.dueDate = form.dueMoment();
    request.assigneeId = assignee;
    QCoro::Task<Result<WorkRequest>> submitting = repository->submit(std::move(request));
    const Result<WorkRequest> result = co_await submitting;
    // Comes before the form's own check; after it, a closed sheet would return early and the lists
    // would not refresh.
    if (result.isSuccess() && revisionAlive) {
        revision->bump();
    }
    // From here on the code touches the form's state, which is gone if the sheet was closed
    // meanwhile.
    if (!alive) {
        co_return;
    }
    if (result.isSuccess()) {
        devLogAs<CallTicketFormNotifier>(QStringLiteral("call ticket raised: ") +
                                         result.success()->data.trackingCode);
        setState(state().copyWith({.isSubmitting = false, .isSaved = true}));
        co_return;
    }
    const QString message = result.failure()->message;
    devLogAs<CallTicketFormNotifier>(QStringLiteral("call ticket failed: ") + message);
    // The entered values stay, and with the flag lowered the member can submit again.
    setState(state().copyWith({.isSubmitting = false, .error = message}));
}

const NotifierProvider<CallTicketFormNotifier> callTicketFormProvider({.name = "callTicketForm",
                                                                       .autoDispose = true});

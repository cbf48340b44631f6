#include "features/request_ticket/presentation/offered/request_ticket_create_task_notifier.h"

#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "features/request_ticket/domain/request_ticket_due.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"

std::optional<QDateTime> RequestTicketCreateTaskState::dueMoment() const {
    return requestTicketDueMoment(dueDate, dueTime);
}

bool RequestTicketCreateTaskState::isDueAtPast(const QDateTime& now) const {
    return requestTicketDueIsPast(dueDate, dueTime, now);
}

QStringList RequestTicketCreateTaskState::assignees() const {
    if (!assignToMe) {
        return assigneeIds;
    }
    return currentUserId.isEmpty() ? QStringList{} : QStringList{currentUserId};
}

bool RequestTicketCreateTaskState::canSave(const QDateTime& now) const {
    return !title.trimmed().isEmpty() && !description.trimmed().isEmpty() && dueMoment() &&
           !isDueAtPast(now) && !assignees().isEmpty() && !isSubmitting;
}

RequestTicketCreateTaskState RequestTicketCreateTaskNotifier::build(Ref& ref) {
    time_ = &ref.timeSource();
    RequestTicketCreateTaskState state;
    const SessionState& session = ref.read(sessionProvider).state();
    if (session.user) {
        state.currentUserId = session.user->id;
    }
    return state;
}

void RequestTicketCreateTaskNotifier::setTitle(const QString& title) {
    auto next = state();
    next.title = title;
    setState(std::move(next));
}

void RequestTicketCreateTaskNotifier::setDescription(const QString& description) {
    auto next = state();
    next.description = description;
    setState(std::move(next));
}

void RequestTicketCreateTaskNotifier::setPriority(RequestTicketPriority priority) {
    auto next = state();
    next.priority = priority;
    setState(std::move(next));
}

void RequestTicketCreateTaskNotifier::setDueDate(std::optional<QDate> date) {
    auto next = state();
    next.dueDate = date;
    setState(std::move(next));
}

void RequestTicketCreateTaskNotifier::setDueTime(std::optional<QTime> time) {
    auto next = state();
    next.dueTime = time;
    setState(std::move(next));
}

void RequestTicketCreateTaskNotifier::setAssignToMe(bool toMe) {
    auto next = state();
    next.assignToMe = toMe;
    setState(std::move(next));
}

void RequestTicketCreateTaskNotifier::setAssignees(const QStringList& ids) {
    auto next = state();
    next.assigneeIds = ids;
    setState(std::move(next));
}

void RequestTicketCreateTaskNotifier::clearError() {
    if (!state().error) {
        return;
    }
    const RequestTicketCreateTaskState& now = state();
    setState({now.title, now.description, now.priority, now.dueDate, now.dueTime, now.assignToMe,
              now.assigneeIds, now.currentUserId, now.isSubmitting, now.isSaved, std::nullopt});
}

bool RequestTicketCreateTaskNotifier::canSave() const {
    return state().canSave(time_->now());
}

bool RequestTicketCreateTaskNotifier::isDueAtPast() const {
    return state().isDueAtPast(time_->now());
}

QCoro::Task<void> RequestTicketCreateTaskNotifier::submit() {
    if (!canSave()) {
        co_return;
    }
    const RequestTicketCreateTaskState form = state();
    auto submitting = form;
    submitting.isSubmitting = true;
    submitting.error.reset();
    setState(std::move(submitting));
    const LifetimeToken alive = guard();
    const std::shared_ptr<RequestTicketRepository> repository =
        ref().read(requestTicketRepositoryProvider);
    WorkRequestsRevisionNotifier* revision = &ref().read(workRequestsRevisionProvider);
    const LifetimeToken revisionAlive = revision->lifetime();
    CreateTicketTaskRequest request;
    request.title = form.title;
    request.description = form.description;
    request.assigneeIds = form.assignees();
    request.priority = workRequestPriorityOf(form.priority);
    request.dueDate = form.dueMoment();
    QCoro::Task<Result<void>> creating = repository->createTask(std::move(request));
    const Result<void> result = co_await creating;
    // A standalone task refreshes the ticket lists even when its form has gone.
    if (result.isSuccess() && revisionAlive) {
        revision->bump();
    }
    if (!alive) {
        co_return;
    }
    auto next = state();
    next.isSubmitting = false;
    if (result.isSuccess()) {
        next.isSaved = true;
    } else {
        next.error = result.failure()->message;
        devLogAs<RequestTicketCreateTaskNotifier>(QStringLiteral("create task failed: ") +
                                                  *next.error);
    }
    setState(std::move(next));
}

const NotifierProvider<RequestTicketCreateTaskNotifier> requestTicketCreateTaskNotifierProvider(
    {.name = "requestTicketCreateTask", .autoDispose = true});

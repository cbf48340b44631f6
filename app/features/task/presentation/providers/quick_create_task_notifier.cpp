/*
 * Holds the quick-create form and sends it as a new task. The setters edit the state, and those
 * for the due time refuse a moment that has passed, keeping the old value and setting an error
 * key. submit works from a snapshot, marks the state as submitting, awaits the repository, then
 * either shows the error or resets the form and tells the task lists. Due times are built in the
 * DateTimeContext zone.
 */
#include "features/task/presentation/providers/quick_create_task_notifier.h"

#include "core/logging/dev_log.h"
#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/task_change_sync.h"
#include "features/task/presentation/providers/task_repository_provider.h"
#include "framework/async/time_source.h"
#include "framework/state/keep_alive_link.h"
#include "framework/state/ref.h"
#include "utils/format/date_time_context.h"

#include <memory>

namespace {

// Stands in for the time when only a day is chosen, so today can still be picked until 23:59.
const QTime kEndOfDay(23, 59);

} // namespace

QuickCreateTaskState QuickCreateTaskNotifier::build(Ref&) {
    return {};
}

// Only urgent keeps its rank; any other choice, or none, becomes medium. A scheduled ticket
// differs from a normal one just by its due date.
TaskPriority
QuickCreateTaskNotifier::taskPriorityOf(std::optional<RequestTicketPriority> priority) {
    return priority == RequestTicketPriority::urgent ? TaskPriority::urgent : TaskPriority::medium;
}

// No time is never past, and a time equal to now is still accepted.
bool QuickCreateTaskNotifier::isPast(const std::optional<QDateTime>& time) const {
    return time && *time < ref().timeSource().now();
}

// Seconds are dropped. At 14:30:20, choosing 14:30 gives 14:30:00, which isPast then refuses.
QDateTime QuickCreateTaskNotifier::at(QDate day, QTime time) const {
    return QDateTime(day, QTime(time.hour(), time.minute()), DateTimeContext::zone());
}

void QuickCreateTaskNotifier::refuseAsPassed() {
    setState(state().copyWith({.error = QString::fromUtf8(dueTimePassedKey)}));
}

void QuickCreateTaskNotifier::setTitle(const QString& title) {
    setState(state().copyWith({.title = title}));
}

void QuickCreateTaskNotifier::setDescription(const QString& description) {
    setState(state().copyWith({.description = description}));
}

void QuickCreateTaskNotifier::setPriority(std::optional<RequestTicketPriority> priority) {
    setState(state().copyWith({.priority = priority, .clearPriority = !priority}));
}

void QuickCreateTaskNotifier::setAssignees(const QList<CompanyMember>& assignees) {
    setState(state().copyWith({.assignees = assignees}));
}

// A full date and time counts as a chosen time; none clears both the due date and that mark.
void QuickCreateTaskNotifier::setDueAt(std::optional<QDateTime> dueAt) {
    if (isPast(dueAt)) {
        refuseAsPassed();
        return;
    }
    setState(
        state().copyWith({.dueAt = dueAt, .hasDueTime = dueAt.has_value(), .clearDueAt = !dueAt}));
}

void QuickCreateTaskNotifier::setDueDate(std::optional<QDate> day) {
    if (!day) {
        setState(state().copyWith({.hasDueTime = false, .clearDueAt = true}));
        return;
    }
    const QuickCreateTaskState& current = state();
    // A time the user chose moves to the new day: 5 March 09:15 becomes 8 March 09:15. Without one
    // the result is 8 March 23:59, and hasDueTime stays as it is.
    const QTime time = current.hasDueTime && current.dueAt
                           ? DateTimeContext::toLocal(*current.dueAt).time()
                           : kEndOfDay;
    const QDateTime due = at(*day, time);
    if (isPast(due)) {
        refuseAsPassed();
        return;
    }
    setState(current.copyWith({.dueAt = due}));
}

// A time needs a day, so nothing happens without a due date. Clearing the time keeps the day, puts
// it at 23:59 and unsets hasDueTime.
void QuickCreateTaskNotifier::setDueTime(std::optional<QTime> time) {
    const QuickCreateTaskState& current = state();
    if (!current.dueAt) {
        return;
    }
    const QDateTime due =
        at(DateTimeContext::toLocal(*current.dueAt).date(), time.value_or(kEndOfDay));
    if (isPast(due)) {
        refuseAsPassed();
        return;
    }
    setState(current.copyWith({.dueAt = due, .hasDueTime = time.has_value()}));
}

void QuickCreateTaskNotifier::expand() {
    setState(state().copyWith({.isExpanded = true}));
}

// Replaces the whole state, so typed text, assignees and any error go too.
void QuickCreateTaskNotifier::collapse() {
    setState(QuickCreateTaskState{});
}

void QuickCreateTaskNotifier::clearError() {
    setState(state().copyWith({.clearError = true}));
}

QCoro::Task<void> QuickCreateTaskNotifier::submit() {
    const QuickCreateTaskState sent = state();
    if (!sent.canSubmit()) {
        // Of the reasons to refuse, only a scheduled task without a due date gets a message. The
        // last condition keeps a press during a running request from adding it.
        if (sent.priority == RequestTicketPriority::scheduled && !sent.dueAt &&
            !sent.isSubmitting) {
            setState(sent.copyWith({.error = QString::fromUtf8(selectDueDateKey)}));
        }
        co_return;
    }
    // Checked again because a time that was ahead when picked may pass while the form is open.
    if (isPast(sent.dueAt)) {
        refuseAsPassed();
        co_return;
    }
    setState(sent.copyWith({.isSubmitting = true, .clearError = true}));

    CreateQuickTaskRequest request{
        .title = sent.title.trimmed(),
        .description = sent.description.trimmed(),
        .priority = taskPriorityOf(sent.priority),
        .dueDate = sent.dueAt,
        .assigneeIds = {},
    };
    for (const CompanyMember& member : sent.assignees) {
        request.assigneeIds.append(member.id);
    }
    const std::shared_ptr<TaskRepository> repository = ref().read(taskRepositoryProvider);
    const LifetimeToken alive = guard();
    // Nothing may watch the scope while the request runs (the sheet closed): its answer
    // still has to reach the lists.
    KeepAliveLink keptAlive = ref().keepAlive();
    QCoro::Task<Result<void>> creating = repository->createQuickTask(std::move(request));
    const Result<void> result = co_await creating;
    // After the wait neither state() nor ref() may be used if the notifier is gone.
    if (!alive) {
        co_return;
    }
    if (const std::optional<QString> error = result.error()) {
        devLogAs<QuickCreateTaskNotifier>(QStringLiteral("Quick create failed: ") + *error);
        setState(state().copyWith({.isSubmitting = false, .error = *error}));
        co_return;
    }
    devLogAs<QuickCreateTaskNotifier>(QStringLiteral("Quick task created"));
    // If the form was collapsed during the request, it may already hold a new draft, which a
    // second reset would wipe.
    if (state().isSubmitting) {
        collapse();
    }
    // Runs outside that check, so the lists learn of the new task even when the form was collapsed
    // early.
    TaskChangeSync(ref()).syncTasksCreated();
}

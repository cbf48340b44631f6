/*
 * Holds the state of one task form and turns it into a create or update call on the ticket
 * repository. The setters and the upload queue's listener replace the whole state through
 * copyWith, and the validity rules are const functions of that state and a moment passed in; the
 * notifier supplies its clock. submit() chooses create() or update() by the key, and each raises
 * `isSubmitting` before it first suspends, which makes the rules refuse a second call until the
 * first has ended. The outcome arrives as `isSaved` or `error`. build() has to run first, because
 * it sets the clock and the attachment intake.
 */
#include "features/request_ticket/presentation/offered/request_ticket_create_task_notifier.h"

#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "features/request_ticket/domain/request_ticket_due.h"
#include "features/request_ticket/domain/request_ticket_priority.h"
#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"

namespace {

// The seed's due as the form shows it: local, to the minute.
std::optional<QDateTime> seedDueAt(const std::optional<RequestTicketTaskEdit>& seed) {
    if (!seed || !seed->dueAt) {
        return std::nullopt;
    }
    const QDateTime local = seed->dueAt->toLocalTime();
    // Seconds are dropped because the form can't hold them: a stored 14:30:45 becomes 14:30:00.
    // Otherwise hasDueChange() would report a change on an untouched form.
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()));
}

bool allUploaded(const QList<UploadedFile>& files) {
    // True for an empty list, so a form without files is not held back.
    return std::all_of(files.cbegin(), files.cend(), [](const UploadedFile& file) {
        return file.uploadStatus == UploadStatus::completed;
    });
}

} // namespace

// Covers the fields that operator== compares. The due goes in as an instant, since QDateTimes for
// the same instant in different zones compare equal and so must hash alike. The has_value() flag
// keeps a missing due apart from a real one at -1 ms.
size_t qHash(const RequestTicketTaskEdit& edit, size_t seed) {
    return qHashMulti(seed, edit.assigneeId, edit.description,
                      edit.dueAt ? edit.dueAt->toMSecsSinceEpoch() : qint64(-1),
                      edit.dueAt.has_value(), edit.isWorkEditable, int(edit.priority), edit.taskId,
                      edit.title);
}

size_t qHash(const RequestTicketTaskTarget& target, size_t seed) {
    return qHashMulti(seed, target.stepNo.value_or(-1), target.stepNo.has_value(),
                      target.trackingCode, target.workRequestId);
}

// A missing parent id and an empty one are different keys, hence the extra flag beside each
// optional. The nested hashes use the default seed; the caller's seed is mixed in by the outer
// call.
size_t qHash(const RequestTicketCreateTaskKey& key, size_t seed) {
    return qHashMulti(seed, key.edit ? qHash(*key.edit) : size_t(0), key.edit.has_value(),
                      key.parentId.value_or(QString()), key.parentId.has_value(),
                      key.parentRequiresProof, key.ticket ? qHash(*key.ticket) : size_t(0),
                      key.ticket.has_value());
}

RequestTicketCreateTaskState RequestTicketCreateTaskState::copyWith(const Changes& c) const {
    RequestTicketCreateTaskState next = *this;
    // An empty optional in the changes means "keep the field", so it can't also mean "empty the
    // field"; the two clear flags exist for that.
    auto take = [](auto& field, const auto& given) {
        if (given) {
            field = *given;
        }
    };
    take(next.title, c.title);
    take(next.priority, c.priority);
    if (c.projectId) {
        next.projectId = c.projectId;
    }
    if (c.dueDate) {
        next.dueDate = c.dueDate;
    }
    if (c.dueTime) {
        next.dueTime = c.dueTime;
    }
    take(next.assigneeIds, c.assigneeIds);
    take(next.assignToMe, c.assignToMe);
    take(next.relatedTrackingCode, c.relatedTrackingCode);
    take(next.attachments, c.attachments);
    take(next.requiresProof, c.requiresProof);
    take(next.description, c.description);
    take(next.isSubmitting, c.isSubmitting);
    take(next.isSaved, c.isSaved);
    next.error = c.error;
    // Runs after the assignments above, so a clear flag wins over a value given in the same
    // change.
    if (c.clearDueDate) {
        next.dueDate.reset();
    }
    if (c.clearDueTime) {
        next.dueTime.reset();
    }
    return next;
}

std::optional<QDateTime> RequestTicketCreateTaskState::dueAt() const {
    return requestTicketDueMoment(dueDate, dueTime);
}

bool RequestTicketCreateTaskState::isDueAtPast(const QDateTime& now) const {
    return requestTicketDueIsPast(dueDate, dueTime, now);
}

QStringList RequestTicketCreateTaskState::effectiveAssigneeIds() const {
    // The chosen ids stay in the state while the form is assigned to me and come back when that is
    // switched off. Without a signed-in user the list is empty, which blocks submitting.
    if (!assignToMe) {
        return assigneeIds;
    }
    return currentUserId.isEmpty() ? QStringList{} : QStringList{currentUserId};
}

bool RequestTicketCreateTaskState::isLinked() const {
    // A code made only of blanks does not link the form.
    return fromTicket || !relatedTrackingCode.trimmed().isEmpty();
}

bool RequestTicketCreateTaskState::takesOneAssignee() const {
    return isLinked() || isEdit();
}

bool RequestTicketCreateTaskState::attachmentsNeedOneAssignee() const {
    return !attachments.isEmpty() && effectiveAssigneeIds().size() > 1;
}

bool RequestTicketCreateTaskState::hasTitleChange() const {
    // Compared without outer blanks, so adding a space at the end is not a change. Without a seed
    // the answer is false.
    return editSeed && title.trimmed() != editSeed->title.trimmed();
}

bool RequestTicketCreateTaskState::hasDescriptionChange() const {
    return editSeed && description.trimmed() != editSeed->description.trimmed();
}

bool RequestTicketCreateTaskState::hasPriorityChange() const {
    return editSeed && priority != editSeed->priority;
}

bool RequestTicketCreateTaskState::hasDueChange() const {
    if (!editSeed) {
        return false;
    }
    // dueAt() is none while only one half is set. Clearing just the time of a 14:30 due therefore
    // counts as a change here, and canUpdate() then refuses the half-filled due.
    const std::optional<QDateTime> now = dueAt();
    const std::optional<QDateTime> before = seedDueAt(editSeed);
    if (!now || !before) {
        return now.has_value() != before.has_value();
    }
    return *now != *before;
}

bool RequestTicketCreateTaskState::hasAssigneeChange() const {
    if (!editSeed) {
        return false;
    }
    const QStringList ids = effectiveAssigneeIds();
    // No assignee compares as an empty id, which equals the seed of an unassigned task.
    return (ids.isEmpty() ? QString() : ids.first()) != editSeed->assigneeId;
}

bool RequestTicketCreateTaskState::hasChanges() const {
    return hasTitleChange() || hasDescriptionChange() || hasPriorityChange() || hasDueChange() ||
           hasAssigneeChange();
}

bool RequestTicketCreateTaskState::canUpdate(const QDateTime& now) const {
    // A blank title or description blocks only when the user made it blank; a task that came with
    // an empty description can still be reassigned.
    if (hasTitleChange() && title.trimmed().isEmpty()) {
        return false;
    }
    if (hasDescriptionChange() && description.trimmed().isEmpty()) {
        return false;
    }
    if (effectiveAssigneeIds().size() != 1) {
        return false;
    }
    // Both halves or neither: neither is valid in an edit and means the task has no due.
    if (dueDate.has_value() != dueTime.has_value()) {
        return false;
    }
    // A due that had already passed and is left alone does not hold the edit back.
    if (isDueAtPast(now) && hasDueChange()) {
        return false;
    }
    return !isSubmitting;
}

bool RequestTicketCreateTaskState::canSubmit(const QDateTime& now) const {
    if (isEdit()) {
        return canUpdate(now);
    }
    if (title.trimmed().isEmpty() || description.trimmed().isEmpty()) {
        return false;
    }
    // Unlike an edit, a new task needs a due. A due equal to the current moment still passes, but
    // at 14:30:20 a due of 14:30 is already past.
    if (!dueAt() || isDueAtPast(now)) {
        return false;
    }
    const qsizetype assignees = effectiveAssigneeIds().size();
    // Several assignees are accepted only for a task with no ticket link, and the next check
    // further limits that to forms without files.
    if (assignees == 0 || (takesOneAssignee() && assignees != 1)) {
        return false;
    }
    // Unfinished uploads must block here, because create() sends only the completed upload ids and
    // would leave the other files out without notice.
    return !attachmentsNeedOneAssignee() && allUploaded(attachments) && !isSubmitting;
}

bool RequestTicketCreateTaskState::canSave(const QDateTime& now) const {
    // An edit also needs a real change, as update() sends only differences. For a new task this
    // equals canSubmit().
    return canSubmit(now) && (!isEdit() || hasChanges());
}

bool RequestTicketCreateTaskState::hasInput() const {
    if (isEdit()) {
        return hasChanges();
    }
    // The assign-to-me switch is not counted. Proof is compared with its first value, so a
    // sub-task that inherits it from its parent does not start out with input.
    return !title.trimmed().isEmpty() || !description.trimmed().isEmpty() ||
           !relatedTrackingCode.trimmed().isEmpty() || !assigneeIds.isEmpty() ||
           !attachments.isEmpty() || dueDate || dueTime || projectId ||
           priority != RequestTicketPriority::normal || requiresProof != initialRequiresProof;
}

// Built from the key alone, so build(), the intake and create() reach the same queue.
AttachmentUploadKey RequestTicketCreateTaskNotifier::uploadKey() const {
    QString slug = QStringLiteral("standalone");
    if (key_.edit) {
        slug = key_.edit->taskId;
    } else if (key_.parentId) {
        slug = *key_.parentId;
    } else if (key_.ticket) {
        slug = key_.ticket->workRequestId;
    }
    return {QString::fromLatin1(uploadScope), slug};
}

RequestTicketCreateTaskState RequestTicketCreateTaskNotifier::build(Ref& ref) {
    time_ = &ref.timeSource();
    RequestTicketCreateTaskState initial;
    // Read once, not followed as the upload queue is below.
    const SessionState& session = ref.read(sessionProvider).state();
    if (session.user) {
        initial.currentUserId = session.user->id;
    }
    initial.fromTicket = key_.ticket.has_value();
    initial.assignToMe = key_.isStandalone();
    initial.requiresProof = key_.parentRequiresProof;
    initial.initialRequiresProof = key_.parentRequiresProof;
    // Overrides the defaults set above, so an edit wins even if the key also names a parent or a
    // ticket.
    if (const std::optional<RequestTicketTaskEdit>& seed = key_.edit) {
        initial.fromTicket = false;
        initial.assignToMe = false;
        initial.requiresProof = false;
        initial.initialRequiresProof = false;
        initial.editSeed = seed;
        initial.title = seed->title;
        initial.description = seed->description;
        initial.priority = seed->priority;
        // Uses the same shortened due that hasDueChange() compares with, so a freshly built edit
        // has no changes.
        if (const std::optional<QDateTime> due = seedDueAt(seed)) {
            initial.dueDate = due->date();
            initial.dueTime = due->time();
        }
        // An empty id in the list would count as one assignee and pass the size check in
        // canUpdate().
        if (!seed->assigneeId.isEmpty()) {
            initial.assigneeIds = {seed->assigneeId};
        }
    }
    // Holding the subscription keeps the queue as long as the form.
    ref.listen(attachmentUploadNotifierProvider(uploadKey()),
               [this](const AttachmentUploadState& files) {
                   // The current error is passed on because copyWith drops it otherwise, and
                   // upload progress would wipe a message before it was read.
                   setState(state().copyWith({.attachments = files.files, .error = state().error}));
               });
    // intake() dereferences this optional, so it may be called only after build(). A second build
    // replaces the earlier intake.
    intake_.emplace(
        ref, RequestTicketAttachmentIntake::Host{
                 .uploadKey = uploadKey(),
                 .uploadType = FileUploadType::task,
                 .log = devLoggerOf<RequestTicketCreateTaskNotifier>(),
                 .reportAttachmentError = [this](const QString&) { reportAttachmentError(); },
                 .alive = guard()});
    return initial;
}

void RequestTicketCreateTaskNotifier::change(const RequestTicketCreateTaskState::Changes& changes) {
    setState(state().copyWith(changes));
}

QDateTime RequestTicketCreateTaskNotifier::now() const {
    return time_->now();
}

void RequestTicketCreateTaskNotifier::setTitle(const QString& title) {
    change({.title = title});
}

void RequestTicketCreateTaskNotifier::setDescription(const QString& description) {
    change({.description = description});
}

void RequestTicketCreateTaskNotifier::setPriority(RequestTicketPriority priority) {
    change({.priority = priority});
}

void RequestTicketCreateTaskNotifier::setProject(const QString& projectId) {
    change({.projectId = projectId});
}

void RequestTicketCreateTaskNotifier::setRequiresProof(bool required) {
    change({.requiresProof = required});
}

void RequestTicketCreateTaskNotifier::setAssignToMe(bool toMe) {
    change({.assignToMe = toMe});
}

void RequestTicketCreateTaskNotifier::setDueDate(std::optional<QDate> date) {
    // With no date, the first field alone would mean "keep", so the flag does the removal.
    change({.dueDate = date, .clearDueDate = !date.has_value()});
}

void RequestTicketCreateTaskNotifier::setDueTime(std::optional<QTime> time) {
    change({.dueTime = time, .clearDueTime = !time.has_value()});
}

void RequestTicketCreateTaskNotifier::setAssignee(const QString& memberId) {
    change({.assigneeIds = QStringList{memberId}});
}

void RequestTicketCreateTaskNotifier::setAssignees(const QStringList& ids) {
    const RequestTicketCreateTaskState& form = state();
    if (!form.takesOneAssignee() || ids.size() <= 1) {
        change({.assigneeIds = ids});
        return;
    }
    // The member picker adds to the list; keep the one just chosen.
    for (const QString& id : ids) {
        if (!form.assigneeIds.contains(id)) {
            change({.assigneeIds = QStringList{id}});
            return;
        }
    }
    // Reached when the list brings nobody new. It has at least two entries here, so last() is
    // valid.
    change({.assigneeIds = QStringList{ids.last()}});
}

void RequestTicketCreateTaskNotifier::setRelatedTrackingCode(const QString& code) {
    const QStringList& ids = state().assigneeIds;
    if (!code.trimmed().isEmpty() && ids.size() > 1) {
        // Both fields go into one change, so no state appears in between that is linked and still
        // has several assignees.
        change({.assigneeIds = QStringList{ids.first()}, .relatedTrackingCode = code});
        return;
    }
    change({.relatedTrackingCode = code});
}

void RequestTicketCreateTaskNotifier::clearError() {
    if (state().error) {
        // An empty change is enough, since copyWith keeps everything but the error. The check
        // above avoids replacing the state for nothing.
        change({});
    }
}

void RequestTicketCreateTaskNotifier::reportAttachmentError() {
    change({.error = QString::fromLatin1(RequestTicketAttachmentIntake::errorKey)});
}

bool RequestTicketCreateTaskNotifier::canSubmit() const {
    return state().canSubmit(now());
}

bool RequestTicketCreateTaskNotifier::canSave() const {
    return state().canSave(now());
}

bool RequestTicketCreateTaskNotifier::isDueAtPast() const {
    return state().isDueAtPast(now());
}

QCoro::Task<void> RequestTicketCreateTaskNotifier::submit() {
    if (key_.edit) {
        QCoro::Task<void> updating = update();
        co_await updating;
    } else {
        QCoro::Task<void> creating = create();
        co_await creating;
    }
}

QCoro::Task<void> RequestTicketCreateTaskNotifier::create() {
    if (!canSubmit()) {
        // Nothing is sent; the empty change only drops a shown error.
        change({});
        co_return;
    }
    change({.isSubmitting = true});
    // A copy, because the state can be replaced while the request is under way.
    const RequestTicketCreateTaskState form = state();
    // The form may be disposed during the await, so this token is checked before any member is
    // used again.
    const LifetimeToken alive = guard();
    const std::shared_ptr<RequestTicketRepository> repository =
        ref().read(requestTicketRepositoryProvider);
    // Fetched before suspending, since ref() belongs to the form and can't be relied on
    // afterwards. The list notifier has a lifetime of its own and therefore its own token.
    WorkRequestsRevisionNotifier* revision = &ref().read(workRequestsRevisionProvider);
    const LifetimeToken revisionAlive = revision->lifetime();

    CreateTicketTaskRequest request;
    // The key's ticket wins over a typed code, and only it can supply a step number.
    if (key_.ticket) {
        request.trackingCode = key_.ticket->trackingCode;
        request.stepNo = key_.ticket->stepNo;
    } else if (const QString code = form.relatedTrackingCode.trimmed(); !code.isEmpty()) {
        request.trackingCode = code;
    }
    request.title = form.title;
    request.description = form.description;
    request.assigneeIds = form.effectiveAssigneeIds();
    request.priority = workRequestPriorityOf(form.priority);
    request.dueDate = form.dueAt();
    request.projectId = form.projectId;
    request.requiresProof = form.requiresProof;
    request.attachmentIds =
        ref().read(attachmentUploadNotifierProvider(uploadKey())).state().completedUploadIds();
    request.parentId = key_.parentId;
    // Copied out of the key because `isSubtask` is needed after the await, before it is known
    // whether the form still exists.
    const std::optional<RequestTicketTaskTarget> ticket = key_.ticket;
    const bool isSubtask = key_.parentId.has_value();

    QCoro::Task<Result<void>> creating = repository->createTask(std::move(request));
    const Result<void> result = co_await creating;
    // The ticket lists reload even when the form has gone; a sub-task is not in them.
    if (result.isSuccess() && !isSubtask && revisionAlive) {
        revision->bump();
    }
    if (!alive) {
        co_return;
    }
    if (result.isSuccess()) {
        if (ticket) {
            // Makes the ticket's detail load again, so that it can show the new task.
            ref().invalidate(requestTicketDetailProvider(ticket->workRequestId));
        }
        change({.isSubmitting = false, .isSaved = true});
    } else {
        change({.isSubmitting = false, .error = result.failure()->message});
    }
}

QCoro::Task<void> RequestTicketCreateTaskNotifier::update() {
    // Stricter than create(): an edit without changes stops here.
    if (!canSave()) {
        change({});
        co_return;
    }
    change({.isSubmitting = true});
    const RequestTicketCreateTaskState form = state();
    const LifetimeToken alive = guard();
    const std::shared_ptr<RequestTicketRepository> repository =
        ref().read(requestTicketRepositoryProvider);

    UpdateTicketTaskRequest request;
    // Fields left alone stay unset in the request.
    if (form.hasTitleChange()) {
        request.title = form.title;
    }
    if (form.hasDescriptionChange()) {
        request.description = form.description;
    }
    if (form.hasPriorityChange()) {
        request.priority = workRequestPriorityOf(form.priority);
    }
    if (form.hasAssigneeChange()) {
        const QStringList ids = form.effectiveAssigneeIds();
        request.assigneeId = ids.isEmpty() ? QString() : ids.first();
    }
    // A removed due travels as `dueChanged` true with no date; the flag has to be read before the
    // date.
    request.dueChanged = form.hasDueChange();
    request.dueDate = form.dueAt();

    QCoro::Task<Result<void>> updating =
        repository->updateTask(form.editSeed->taskId, std::move(request));
    const Result<void> result = co_await updating;
    // Nothing below may run once the form is gone, as it all works on the form's own state.
    if (!alive) {
        co_return;
    }
    if (result.isSuccess()) {
        change({.isSubmitting = false, .isSaved = true});
    } else {
        const QString message = result.failure()->message;
        devLogAs<RequestTicketCreateTaskNotifier>(QStringLiteral("Task update failed: ") + message);
        // Ends the submitting state while keeping the input, so the user can try again.
        change({.isSubmitting = false, .error = message});
    }
}

const NotifierProviderFamily<RequestTicketCreateTaskNotifier, RequestTicketCreateTaskKey>
    requestTicketCreateTaskNotifierProvider({.name = "requestTicketCreateTask",
                                             .autoDispose = true});

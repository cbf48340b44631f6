/*
 * Keeps the state of one open ticket form, decides whether it may be sent, and sends it. Edits go
 * through change(), which stores a copyWith of the current state, so an edit that passes no error
 * drops the last one. Files take another path: the intake hands them to the upload queue, and the
 * listener set up in build mirrors that queue into the state. submit does not run the submit rule
 * itself; requestTicketCanSubmitProvider answers that from a narrowed copy of the state.
 */
#include "features/request_ticket/presentation/providers/request_ticket_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "features/request_ticket/domain/request_ticket_priority.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"

#include <QSet>

namespace {

// Ticked choices win over text: A and B ticked give "A, B" whatever the text holds. Answers are
// compared by this string, so a typed "A, B" equals the two ticks.
QString wireValueOf(const RequestTicketAnswer& answer) {
    return answer.ticked.isEmpty() ? answer.text : answer.ticked.join(QStringLiteral(", "));
}

// Two missing dates are equal, one missing is not. Epoch milliseconds make the same moment equal
// across zones: 12:00 UTC matches 14:00 at UTC+2.
bool sameInstant(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return a->toMSecsSinceEpoch() == b->toMSecsSinceEpoch();
}

} // namespace

bool sameRequestTicketAnswers(const RequestTicketAnswers& a, const RequestTicketAnswers& b) {
    // The keys of both maps are needed, as walking one would miss an answer found only in the
    // other. An absent key reads as a default answer, so an emptied answer equals one never given.
    QSet<QString> keys;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        keys.insert(it.key());
    }
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        keys.insert(it.key());
    }
    for (const QString& key : keys) {
        if (wireValueOf(a.value(key)) != wireValueOf(b.value(key))) {
            return false;
        }
    }
    return true;
}

RequestTicketFormState RequestTicketFormState::copyWith(const Changes& c) const {
    RequestTicketFormState next = *this;
    auto take = [](auto& field, const auto& given) {
        if (given) {
            field = *given;
        }
    };
    take(next.title, c.title);
    take(next.description, c.description);
    take(next.priority, c.priority);
    take(next.amount, c.amount);
    take(next.answers, c.answers);
    take(next.attachments, c.attachments);
    take(next.isSubmitting, c.isSubmitting);
    take(next.relatedTrackingCode, c.relatedTrackingCode);
    if (c.dueAt) {
        next.dueAt = c.dueAt;
    }
    if (c.submittedId) {
        next.submittedId = c.submittedId;
    }
    if (c.submittedTrackingCode) {
        next.submittedTrackingCode = c.submittedTrackingCode;
    }
    if (c.baseline) {
        next.baseline = c.baseline;
    }
    if (c.departmentId) {
        next.departmentId = c.departmentId;
    }
    if (c.assigneeId) {
        next.assigneeId = c.assigneeId;
    }
    if (c.clientId) {
        next.clientId = c.clientId;
    }
    if (c.onBehalfOfUserId) {
        next.onBehalfOfUserId = c.onBehalfOfUserId;
    }
    if (c.projectId) {
        next.projectId = c.projectId;
    }
    // Assigned unconditionally, unlike the rest: change({}) is enough to clear the error, and a
    // caller that wants it kept has to pass it again.
    next.error = c.error;
    // The flags are applied after the assignments, which is what makes them win. They exist
    // because none already means "keep" and cannot also mean "remove".
    if (c.clearDueAt) {
        next.dueAt.reset();
    }
    if (c.clearAssigneeId) {
        next.assigneeId.reset();
    }
    if (c.clearOnBehalfOfUserId) {
        next.onBehalfOfUserId.reset();
    }
    if (c.clearProjectId) {
        next.projectId.reset();
    }
    return next;
}

RequestTicketAnswer RequestTicketFormState::answerOf(const QString& key) const {
    return answers.value(key);
}

bool RequestTicketFormState::hasChanges() const {
    if (!baseline) {
        return true;
    }
    const RequestTicketFormBaseline& b = *baseline;
    // Spaces around the title are no change, nor is normal turned to scheduled by itself; the due
    // date added with it is.
    return title.trimmed() != b.title.trimmed() ||
           description.trimmed() != b.description.trimmed() ||
           workRequestPriorityOf(priority) != workRequestPriorityOf(b.priority) ||
           !sameInstant(dueAt, b.dueAt) || amount.trimmed() != b.amount.trimmed() ||
           !sameRequestTicketAnswers(answers, b.answers);
}

bool RequestTicketFormState::isDueAtPast(const QDate& today) const {
    // Only the day counts: due 9 May 00:00 is not past during 9 May and is past from 10 May on. A
    // missing date is never past.
    return dueAt && dueAt->toLocalTime().date() < today;
}

bool RequestTicketFormState::hasPastDueAt(const QDate& today) const {
    // A ticket that was already overdue when seeded can still have its title edited, since its
    // date equals the baseline's; picking a different past day blocks it.
    return isDueAtPast(today) && !(baseline && sameInstant(dueAt, baseline->dueAt));
}

bool RequestTicketFormState::hasDraft() const {
    if (!title.trimmed().isEmpty() || !description.trimmed().isEmpty() ||
        !amount.trimmed().isEmpty() || dueAt || !attachments.isEmpty() || departmentId ||
        clientId || projectId || !relatedTrackingCode.trimmed().isEmpty()) {
        return true;
    }
    for (const RequestTicketAnswer& answer : answers) {
        if (answer.isAnswered()) {
            return true;
        }
    }
    return false;
}

// A chain of refusals, so a new condition belongs before the final true. Any form field it reads
// must also be copied by submitInputsOf, or the provider judges it by a default value.
bool requestTicketCanSubmit(const RequestTicketFormKey& key, const RequestTicketFormState& form,
                            const std::optional<QList<RequestTicketField>>& fields,
                            const QDate& today) {
    if (form.isSubmitting || form.title.trimmed().isEmpty()) {
        return false;
    }
    if (key.layout == RequestTicketLayout::standard && form.description.trimmed().isEmpty()) {
        return false;
    }
    if (key.layout == RequestTicketLayout::default1 && (!form.departmentId || !form.clientId)) {
        return false;
    }
    if (key.layout != RequestTicketLayout::default2 &&
        form.priority == RequestTicketPriority::scheduled && !form.dueAt) {
        return false;
    }
    if (form.hasPastDueAt(today) || !form.hasChanges()) {
        return false;
    }
    // One file that is pending or failed holds the whole form back until it completes or is
    // removed.
    for (const UploadedFile& file : form.attachments) {
        if (file.uploadStatus != UploadStatus::completed) {
            return false;
        }
    }
    // None means the required fields are not known yet, so nothing can be checked; an empty list
    // is a known answer and passes.
    if (!fields) {
        return false;
    }
    for (const RequestTicketField& field : *fields) {
        if (field.isRequired && !form.answerOf(field.key).isAnswered()) {
            return false;
        }
    }
    return true;
}

// isResubmit and layout are not part of this key: editing and resubmitting ticket "7" use the same
// queue, and new tickets of one template share that template's queue.
AttachmentUploadKey RequestTicketFormNotifier::uploadKey() const {
    return {QString::fromLatin1(uploadScope), key_.requestId.value_or(key_.templateId)};
}

RequestTicketFormState RequestTicketFormNotifier::build(Ref& ref) {
    const NotifierProvider<AttachmentUploadNotifier> queue =
        attachmentUploadNotifierProvider(uploadKey());
    // Changes only; holding the subscription keeps the queue as long as the form.
    ref.listen(queue, [this](const AttachmentUploadState& files) {
        // The current error is passed along because copyWith would otherwise drop it, and a mere
        // upload change would wipe a message the page has yet to show.
        change({.attachments = files.files, .error = state().error});
    });
    // Created here because it needs the ref and the guard. intake() dereferences the optional, so
    // it may only be called after build. The callback captures this, which is why the guard goes
    // with it.
    intake_.emplace(
        ref, RequestTicketAttachmentIntake::Host{
                 .uploadKey = uploadKey(),
                 .uploadType = FileUploadType::workRequest,
                 .log = devLoggerOf<RequestTicketFormNotifier>(),
                 .reportAttachmentError = [this](const QString&) { reportAttachmentError(); },
                 .alive = guard()});
    return {};
}

void RequestTicketFormNotifier::change(const RequestTicketFormState::Changes& changes) {
    setState(state().copyWith(changes));
}

void RequestTicketFormNotifier::seedFromDetail(const WorkRequestDetail& detail) {
    // The baseline doubles as the mark of a seeded form; without this check a later call would
    // overwrite what the user has typed since.
    if (state().baseline) {
        return;
    }
    const WorkRequest& ticket = detail.request;
    RequestTicketFormBaseline seed;
    seed.title = ticket.title;
    seed.description = detail.description.value_or(QString());
    // Urgent is tested first, so an urgent ticket with a due date stays urgent. Otherwise a date
    // gives scheduled and no date gives normal.
    seed.priority = ticket.priority == WorkRequestPriority::urgent ? RequestTicketPriority::urgent
                    : ticket.dueDate ? RequestTicketPriority::scheduled
                                     : RequestTicketPriority::normal;
    seed.dueAt = ticket.dueDate;
    seed.amount = ticket.amount.value_or(QString());
    for (auto it = detail.answers.cbegin(); it != detail.answers.cend(); ++it) {
        seed.answers.insert(it.key(), it.value());
    }
    // Values and baseline are set in one change, so hasChanges is false right after seeding. A
    // ticket without a due date needs the clear flag, since a none in dueAt would keep a date
    // already set.
    change({.title = seed.title,
            .description = seed.description,
            .priority = seed.priority,
            .dueAt = seed.dueAt,
            .amount = seed.amount,
            .answers = seed.answers,
            .baseline = seed,
            .clearDueAt = !seed.dueAt.has_value()});
}

void RequestTicketFormNotifier::setTitle(const QString& text) {
    change({.title = text});
}

void RequestTicketFormNotifier::setDescription(const QString& text) {
    change({.description = text});
}

void RequestTicketFormNotifier::setAmount(const QString& text) {
    change({.amount = text});
}

void RequestTicketFormNotifier::setRelatedTrackingCode(const QString& text) {
    change({.relatedTrackingCode = text});
}

void RequestTicketFormNotifier::setPriority(RequestTicketPriority priority) {
    change({.priority = priority});
}

void RequestTicketFormNotifier::setDueAt(const std::optional<QDateTime>& dueAt) {
    change({.dueAt = dueAt, .clearDueAt = !dueAt.has_value()});
}

void RequestTicketFormNotifier::setClient(const QString& clientId) {
    if (state().clientId == clientId) {
        return;
    }
    // Both go into one change, so no listener sees the new client beside the old user.
    change({.clientId = clientId, .clearOnBehalfOfUserId = true});
}

void RequestTicketFormNotifier::setOnBehalfOf(const QString& userId) {
    change({.onBehalfOfUserId = userId});
}

void RequestTicketFormNotifier::setProject(const std::optional<QString>& projectId) {
    change({.projectId = projectId, .clearProjectId = !projectId.has_value()});
}

void RequestTicketFormNotifier::setDepartment(const QString& departmentId) {
    if (state().departmentId == departmentId) {
        return;
    }
    change({.departmentId = departmentId, .clearAssigneeId = true});
}

void RequestTicketFormNotifier::setAssignee(const QString& userId) {
    change({.assigneeId = userId});
}

void RequestTicketFormNotifier::setAnswerText(const QString& key, const QString& text) {
    // copyWith replaces the map as a whole, so a full copy is edited and handed back to keep the
    // other answers.
    RequestTicketAnswers answers = state().answers;
    answers.insert(key, state().answerOf(key).copyWith(text));
    change({.answers = std::move(answers)});
}

void RequestTicketFormNotifier::toggleAnswerChoice(const QString& key, const QString& option) {
    RequestTicketAnswer answer = state().answerOf(key);
    if (answer.ticked.contains(option)) {
        answer.ticked.removeAll(option);
    } else {
        // The order of ticking shows in the wire value: with A and B ticked, taking A out and
        // ticking it again gives "B, A", which compares as different from "A, B".
        answer.ticked.append(option);
    }
    RequestTicketAnswers answers = state().answers;
    answers.insert(key, answer);
    change({.answers = std::move(answers)});
}

void RequestTicketFormNotifier::clearError() {
    if (state().error) {
        change({});
    }
}

void RequestTicketFormNotifier::reportAttachmentError() {
    change({.error = QString::fromLatin1(RequestTicketAttachmentIntake::errorKey)});
}

QCoro::Task<void> RequestTicketFormNotifier::submit() {
    if (state().isSubmitting) {
        co_return;
    }
    // Set before any await, so a second call made while the request is out returns at the check
    // above. It also drops the previous error.
    change({.isSubmitting = true});
    // What the request needs is gathered before the await: the form may be gone afterwards, and
    // edits made meanwhile must not alter what is sent.
    const RequestTicketFormState form = state();
    const LifetimeToken alive = guard();
    const std::shared_ptr<RequestTicketRepository> repository =
        ref().read(requestTicketRepositoryProvider);
    // This notifier can outlive the form or go before it, so it gets its own token; the raw
    // pointer alone could not tell whether it is still there after the await.
    WorkRequestsRevisionNotifier* revision = &ref().read(workRequestsRevisionProvider);
    const LifetimeToken revisionAlive = revision->lifetime();
    // An empty amount goes out as none; other text is sent as typed, untrimmed.
    const std::optional<QString> amount =
        form.amount.isEmpty() ? std::nullopt : std::optional<QString>(form.amount);
    const QStringList attachmentIds =
        ref().read(attachmentUploadNotifierProvider(uploadKey())).state().completedUploadIds();
    const WorkRequestPriority priority = workRequestPriorityOf(form.priority);

    Result<WorkRequest> result = Failure{QString()};
    if (!key_.requestId) {
        SubmitWorkRequestRequest request;
        request.templateId = key_.templateId;
        request.title = form.title;
        request.description = form.description;
        request.priority = priority;
        request.dueDate = form.dueAt;
        request.amount = amount;
        request.answers = form.answers;
        request.attachmentIds = attachmentIds;
        // These choices are sent for this layout alone, so a department left in the state does not
        // reach a ticket of another layout.
        if (key_.layout == RequestTicketLayout::default1) {
            request.handlingDepartmentId = form.departmentId;
            request.assigneeId = form.assigneeId;
            request.clientId = form.clientId;
            request.onBehalfOfUserId = form.onBehalfOfUserId;
        }
        if (key_.layout != RequestTicketLayout::standard) {
            request.projectId = form.projectId;
        }
        if (key_.layout == RequestTicketLayout::default2) {
            request.relatedTrackingCode = form.relatedTrackingCode;
        }
        QCoro::Task<Result<WorkRequest>> sending = repository->submit(std::move(request));
        result = co_await sending;
    } else if (key_.isResubmit) {
        ResubmitWorkRequestRequest request;
        request.id = *key_.requestId;
        request.title = form.title;
        request.description = form.description;
        request.priority = priority;
        request.dueDate = form.dueAt;
        request.answers = form.answers;
        QCoro::Task<Result<WorkRequest>> sending = repository->resubmit(std::move(request));
        result = co_await sending;
    } else {
        UpdateWorkRequestRequest request;
        request.id = *key_.requestId;
        request.title = form.title;
        request.description = form.description;
        request.priority = priority;
        request.dueDate = form.dueAt;
        request.amount = amount;
        request.answers = form.answers;
        request.attachmentIds = attachmentIds;
        QCoro::Task<Result<WorkRequest>> sending = repository->update(std::move(request));
        result = co_await sending;
    }
    // The lists reload even when the form has gone meanwhile.
    if (result.isSuccess() && revisionAlive) {
        revision->bump();
    }
    // state(), change() and ref() belong to the notifier, so they may be used after the await only
    // while the token holds. The bump above gets by with locals for that reason.
    if (!alive) {
        co_return;
    }
    if (result.isSuccess()) {
        const WorkRequest& ticket = result.success()->data;
        change({.isSubmitting = false,
                .submittedId = ticket.id,
                .submittedTrackingCode = ticket.trackingCode});
        // The form listens to its queue, so the queue lives while the form does.
        ref().read(attachmentUploadNotifierProvider(uploadKey())).clear();
    } else {
        // The typed values stay in the state and isSubmitting falls back to false, so the same
        // form can be sent again.
        const QString message = result.failure()->message;
        devLogAs<RequestTicketFormNotifier>(QStringLiteral("submit failed: ") + message);
        change({.isSubmitting = false, .error = message});
    }
}

namespace {

// What the submit rule reads of the form; the rule recomputes only when this changes.
struct SubmitInputs {
    RequestTicketFormState form;

    bool operator==(const SubmitInputs&) const = default;
};

// Has to copy each field the rule reads, including those read through hasChanges and hasPastDueAt.
// Without baseline, for example, hasChanges would always be true and an untouched ticket could be
// sent. Assignee, project and related code stay at their defaults, so changing them leaves the
// inputs equal.
SubmitInputs submitInputsOf(const RequestTicketFormState& state) {
    SubmitInputs inputs;
    RequestTicketFormState& f = inputs.form;
    f.title = state.title;
    f.description = state.description;
    f.priority = state.priority;
    f.dueAt = state.dueAt;
    f.amount = state.amount;
    f.answers = state.answers;
    f.attachments = state.attachments;
    f.isSubmitting = state.isSubmitting;
    f.baseline = state.baseline;
    f.departmentId = state.departmentId;
    f.clientId = state.clientId;
    return inputs;
}

const ProviderFamily<SubmitInputs, RequestTicketFormKey> submitInputsProvider(
    [](Ref& ref, const RequestTicketFormKey& key) {
        return submitInputsOf(ref.watch(requestTicketFormNotifierProvider(key)).state());
    },
    {.name = "requestTicketSubmitInputs", .autoDispose = true});

} // namespace

const NotifierProviderFamily<RequestTicketFormNotifier, RequestTicketFormKey>
    requestTicketFormNotifierProvider({.name = "requestTicketForm", .autoDispose = true});

const ProviderFamily<bool, RequestTicketFormKey> requestTicketCanSubmitProvider(
    [](Ref& ref, const RequestTicketFormKey& key) {
        const SubmitInputs& inputs = ref.watch(submitInputsProvider(key));
        const auto& fields = ref.watch(requestTicketTemplateFieldsProvider(key.templateId)).state();
        // Stays none during a load or after an error even when an earlier value is still held, so
        // the rule never passes on outdated fields.
        std::optional<QList<RequestTicketField>> loaded;
        if (!fields.isLoading() && !fields.hasError() && fields.hasValue()) {
            loaded = fields.value();
        }
        // The local day, because isDueAtPast also turns the due date into a local day; a UTC date
        // could be one day off around midnight.
        return requestTicketCanSubmit(key, inputs.form, loaded,
                                      ref.timeSource().now().toLocalTime().date());
    },
    {.name = "requestTicketCanSubmit", .autoDispose = true});

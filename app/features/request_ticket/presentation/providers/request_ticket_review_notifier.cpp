/*
 * Loads a ticket's detail and runs the review actions on it. Decide, close, reopen and status
 * change go through run, which marks the state busy, awaits the repository, bumps the shared
 * revision, then reloads the detail or stores the failure. Deletion follows the same order by
 * itself and ends in isDeleted. The notifier can go away during an await, so lifetime tokens taken
 * beforehand are checked before its state is touched again.
 */
#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "features/request_ticket/presentation/providers/request_ticket_list_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "framework/state/ref.h"

RequestTicketReviewState RequestTicketReviewState::copyWith(const Changes& c) const {
    RequestTicketReviewState next = *this;
    if (c.isBusy) {
        next.isBusy = *c.isBusy;
    }
    if (c.stepAnswers) {
        next.stepAnswers = *c.stepAnswers;
    }
    if (c.isDeleted) {
        next.isDeleted = *c.isDeleted;
    }
    // Assigned without a check, so a change that names no error wipes the old one: starting an
    // action or editing an answer clears the last failure.
    next.error = c.error;
    return next;
}

RequestTicketAnswer RequestTicketReviewState::stepAnswerFor(const QString& key) const {
    // An unanswered key gives a default answer and adds no entry.
    return stepAnswers.value(key);
}

bool RequestTicketReviewState::answersStepFields(const QList<RequestTicketField>& fields) const {
    for (const RequestTicketField& field : fields) {
        if (field.isRequired && !stepAnswerFor(field.key).isAnswered()) {
            return false;
        }
    }
    return true;
}

QCoro::Task<WorkRequestDetail> RequestTicketDetailNotifier::build(Ref& ref) {
    // The local pointer keeps the repository alive until the load has finished.
    const std::shared_ptr<RequestTicketRepository> repository = watchRequestTicketRepository(ref);
    QCoro::Task<Result<WorkRequestDetail>> loading = repository->getDetail(id_);
    const Result<WorkRequestDetail> result = co_await loading;
    if (const auto* success = result.success()) {
        WorkRequestDetail detail = success->data;
        co_return detail;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProviderFamily<RequestTicketDetailNotifier, QString>
    requestTicketDetailProvider({.name = "requestTicketDetail", .autoDispose = true});

// Copies the answers, passes the current one for the key (a default if none) to the change, and
// stores the result. The change runs before this returns, so callers may capture their arguments
// by reference.
void RequestTicketReviewNotifier::writeAnswer(
    const QString& key, const std::function<RequestTicketAnswer(RequestTicketAnswer)>& change) {
    RequestTicketAnswers answers = state().stepAnswers;
    answers.insert(key, change(state().stepAnswerFor(key)));
    setState(state().copyWith({.stepAnswers = std::move(answers)}));
}

void RequestTicketReviewNotifier::setStepAnswerText(const QString& key, const QString& text) {
    writeAnswer(key, [&text](RequestTicketAnswer answer) { return answer.copyWith(text); });
}

void RequestTicketReviewNotifier::toggleStepAnswerChoice(const QString& key,
                                                         const QString& option) {
    writeAnswer(key, [&option](RequestTicketAnswer answer) {
        // Ticked options keep the order of ticking: with A and B ticked, toggling A leaves B, and
        // toggling A again gives B, A.
        if (answer.ticked.contains(option)) {
            answer.ticked.removeAll(option);
        } else {
            answer.ticked.append(option);
        }
        return answer;
    });
}

void RequestTicketReviewNotifier::clearError() {
    // An empty change drops just the error; without one, no new state is set.
    if (state().error) {
        setState(state().copyWith({}));
    }
}

// A QCoro task starts at once, so the busy flag is set and the request built before the caller
// gets the task back. The action is taken by value, which keeps its captures in this frame across
// the await.
QCoro::Task<bool> RequestTicketReviewNotifier::run(Action action) {
    if (state().isBusy) {
        co_return false;
    }
    setState(state().copyWith({.isBusy = true}));
    const LifetimeToken alive = guard();
    // Fetched before the await, because ref() may not be used once this notifier is gone. The
    // revision notifier has a lifetime of its own, hence the second token.
    WorkRequestsRevisionNotifier* revision = &ref().read(workRequestsRevisionProvider);
    const LifetimeToken revisionAlive = revision->lifetime();
    const std::shared_ptr<RequestTicketRepository> repository =
        ref().read(requestTicketRepositoryProvider);
    QCoro::Task<Result<WorkRequest>> acting = action(*repository);
    const Result<WorkRequest> result = co_await acting;
    // Comes before the alive check, otherwise a success that arrives after the page closed would
    // not reach the lists.
    if (result.isSuccess() && revisionAlive) {
        revision->bump();
    }
    if (!alive) {
        co_return result.isSuccess();
    }
    if (result.isSuccess()) {
        setState(state().copyWith({.isBusy = false}));
        ref().invalidate(requestTicketDetailProvider(id_));
        co_return true;
    }
    devLogAs<RequestTicketReviewNotifier>(QStringLiteral("action failed: ") +
                                          result.failure()->message);
    setState(state().copyWith({.isBusy = false, .error = result.failure()->message}));
    co_return false;
}

// The lambda may use this and state() because run calls it before its first await. A missing
// option, remark or amount is sent as an empty string; remark and amount are trimmed, the option
// is not.
QCoro::Task<bool> RequestTicketReviewNotifier::decide(WorkRequestVerb verb,
                                                      std::optional<QString> option,
                                                      std::optional<QString> remark,
                                                      std::optional<QString> amount) {
    const QString id = id_;
    const LifetimeToken alive = guard();
    // The answers in the state when the request is built.
    QCoro::Task<bool> running =
        run([this, id, verb, option, remark, amount](RequestTicketRepository& repository) {
            return repository.decide(id, verb, option.value_or(QString()),
                                     remark ? remark->trimmed() : QString(),
                                     amount ? amount->trimmed() : QString(), state().stepAnswers);
        });
    const bool accepted = co_await std::move(running);
    // run can return true after this notifier has gone, so alive is checked as well. A refused or
    // failed decision keeps the answers for another try.
    if (accepted && alive) {
        setState(state().copyWith({.stepAnswers = RequestTicketAnswers()}));
    }
    co_return accepted;
}

QCoro::Task<bool> RequestTicketReviewNotifier::close(QString remark) {
    const QString id = id_;
    return run([id, remark](RequestTicketRepository& repository) {
        return repository.close(id, remark.trimmed());
    });
}

QCoro::Task<bool> RequestTicketReviewNotifier::reopenTask(QString remark) {
    const QString id = id_;
    return run([id, remark](RequestTicketRepository& repository) {
        return repository.reopenTask(id, remark.trimmed());
    });
}

QCoro::Task<bool> RequestTicketReviewNotifier::changeStatus(WorkRequestBoardStatus status) {
    const QString id = id_;
    return run([id, status](RequestTicketRepository& repository) {
        return repository.changeStatus(id, status);
    });
}

// Written apart from run because the repository returns no WorkRequest here. The caller gets no
// outcome from the task: success shows as isDeleted, failure as error.
QCoro::Task<void> RequestTicketReviewNotifier::deleteTicket() {
    if (state().isBusy) {
        co_return;
    }
    setState(state().copyWith({.isBusy = true}));
    const LifetimeToken alive = guard();
    WorkRequestsRevisionNotifier* revision = &ref().read(workRequestsRevisionProvider);
    const LifetimeToken revisionAlive = revision->lifetime();
    const std::shared_ptr<RequestTicketRepository> repository =
        ref().read(requestTicketRepositoryProvider);
    QCoro::Task<Result<void>> deleting = repository->deleteWorkRequest(id_);
    const Result<void> result = co_await deleting;
    if (result.isSuccess() && revisionAlive) {
        revision->bump();
    }
    if (!alive) {
        co_return;
    }
    if (result.isSuccess()) {
        setState(state().copyWith({.isBusy = false, .isDeleted = true}));
    } else {
        setState(state().copyWith({.isBusy = false, .error = result.failure()->message}));
    }
}

const NotifierProviderFamily<RequestTicketReviewNotifier, QString>
    requestTicketReviewNotifierProvider({.name = "requestTicketReview", .autoDispose = true});

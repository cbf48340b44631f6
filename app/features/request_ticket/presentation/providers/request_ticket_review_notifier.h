#pragma once

#include "core/types/result.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_field.h"
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"
#include "features/request_ticket/domain/entities/work_request_detail.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class RequestTicketRepository;

// One open ticket's review: the action running, the last failure until shown, what the approver
// filled into the current step's fields, and whether the ticket was deleted.
struct RequestTicketReviewState {
    bool isBusy = false;
    std::optional<QString> error;
    RequestTicketAnswers stepAnswers;
    bool isDeleted = false;

    struct Changes {
        std::optional<bool> isBusy;
        std::optional<QString> error;
        std::optional<RequestTicketAnswers> stepAnswers;
        std::optional<bool> isDeleted;
    };
    // Keeps what is not given except the error, which is always replaced.
    RequestTicketReviewState copyWith(const Changes& changes) const;

    RequestTicketAnswer stepAnswerFor(const QString& key) const;
    // Every required field of the list answered; an empty list is answered.
    bool answersStepFields(const QList<RequestTicketField>& fields) const;

    bool operator==(const RequestTicketReviewState&) const = default;
};

// The ticket's detail by id; a failure is an ApiMessageException with the repository's
// message. Whoever changes a ticket invalidates its key.
class RequestTicketDetailNotifier : public AsyncNotifier<WorkRequestDetail> {
public:
    explicit RequestTicketDetailNotifier(QString id) : id_(std::move(id)) {}

protected:
    QCoro::Task<WorkRequestDetail> build(Ref& ref) override;

private:
    QString id_;
};

extern const AsyncNotifierProviderFamily<RequestTicketDetailNotifier, QString>
    requestTicketDetailProvider;

// The actions of the review page. One runs at a time: a second one returns false (a deletion
// does nothing) without a request. A success bumps the ticket lists even once the page has gone.
class RequestTicketReviewNotifier : public Notifier<RequestTicketReviewState> {
public:
    static constexpr char logName[] = "RequestTicketReviewNotifier";

    explicit RequestTicketReviewNotifier(QString id) : id_(std::move(id)) {}

    const QString& ticketId() const { return id_; }
    void setStepAnswerText(const QString& key, const QString& text);
    void toggleStepAnswerChoice(const QString& key, const QString& option);
    void clearError();
    // The step answers are emptied only after an accepted decision.
    QCoro::Task<bool> decide(WorkRequestVerb verb, std::optional<QString> option = std::nullopt,
                             std::optional<QString> remark = std::nullopt,
                             std::optional<QString> amount = std::nullopt);
    QCoro::Task<bool> close(QString remark);
    QCoro::Task<bool> reopenTask(QString remark);
    QCoro::Task<bool> changeStatus(WorkRequestBoardStatus status);
    // No reload afterwards: the page leaves on isDeleted.
    QCoro::Task<void> deleteTicket();

protected:
    RequestTicketReviewState build(Ref&) override { return {}; }

private:
    using Action = std::function<QCoro::Task<Result<WorkRequest>>(RequestTicketRepository&)>;
    QCoro::Task<bool> run(Action action);
    void writeAnswer(const QString& key,
                     const std::function<RequestTicketAnswer(RequestTicketAnswer)>& change);

    QString id_;
};

extern const NotifierProviderFamily<RequestTicketReviewNotifier, QString>
    requestTicketReviewNotifierProvider;

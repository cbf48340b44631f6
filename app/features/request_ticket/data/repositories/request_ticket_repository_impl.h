/*
 * Declares the ticket repository behind its abstract interface: loading tickets and form choices,
 * sending and changing tickets, deciding on them, and handling their tasks. Each call gives a task
 * to await, whose result holds either the value or a failure.
 */
#pragma once

#include "features/request_ticket/domain/repositories/request_ticket_repository.h"

#include <memory>

// Declared but not included, since the class just stores a shared pointer to it; the source file
// includes the full type.
class RequestTicketRemoteDatasource;

// Hands every call to the one remote data source unchanged.
class RequestTicketRepositoryImpl final : public RequestTicketRepository {
public:
    // Takes shared ownership, so the same data source can also serve other holders.
    explicit RequestTicketRepositoryImpl(std::shared_ptr<RequestTicketRemoteDatasource> remote);

    QCoro::Task<Result<PaginatedWorkRequests>> getWorkRequests(WorkRequestQuery query) override;
    QCoro::Task<Result<WorkRequestDetail>> getDetail(QString id) override;
    QCoro::Task<Result<QList<RequestTicketTemplateOption>>>
    getTemplateOptions(RequestTicketCatalogue catalogue) override;
    QCoro::Task<Result<QList<RequestTicketField>>> getTemplateFields(QString templateId) override;
    QCoro::Task<Result<QList<RequestTicketOption>>> getClientOptions() override;
    QCoro::Task<Result<QList<WorkRequestCandidate>>> getClientUsers(QString clientId) override;
    QCoro::Task<Result<QList<RequestTicketOption>>> getDepartmentOptions() override;
    QCoro::Task<Result<QList<WorkRequestCandidate>>>
    getAssigneeOptions(QString departmentId) override;
    // Calls that change a ticket mostly return a ticket record, which lets the caller refresh its
    // copy without a second load.
    QCoro::Task<Result<WorkRequest>> submit(SubmitWorkRequestRequest request) override;
    QCoro::Task<Result<WorkRequest>> update(UpdateWorkRequestRequest request) override;
    QCoro::Task<Result<WorkRequest>> resubmit(ResubmitWorkRequestRequest request) override;
    QCoro::Task<Result<void>> deleteWorkRequest(QString id) override;
    // The three texts are told apart by position alone: option, remark, amount.
    QCoro::Task<Result<WorkRequest>> decide(QString id, WorkRequestVerb verb, QString option,
                                            QString remark, QString amount,
                                            RequestTicketAnswers answers) override;
    QCoro::Task<Result<WorkRequest>> changeStatus(QString id,
                                                  WorkRequestBoardStatus status) override;
    QCoro::Task<Result<WorkRequest>> close(QString id, QString remark) override;
    QCoro::Task<Result<WorkRequest>> reopenTask(QString id, QString remark) override;
    // The task calls report just success or failure, so a caller that wants to show the change has
    // to load it separately.
    QCoro::Task<Result<void>> createTask(CreateTicketTaskRequest request) override;
    QCoro::Task<Result<void>> updateTask(QString taskId, UpdateTicketTaskRequest request) override;

private:
    // Must be set when the object is built: it is used in each call without a null check.
    std::shared_ptr<RequestTicketRemoteDatasource> remote_;
};

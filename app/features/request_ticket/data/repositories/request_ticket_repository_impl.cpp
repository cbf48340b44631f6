/*
 * Implements the ticket repository by passing each call to the remote data source. The methods are
 * plain functions, not coroutines: they return the data source's task as it is, so its result or
 * failure reaches the caller without being looked at or changed here. Arguments taken by value are
 * moved on, which spares a copy of texts and requests.
 */
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"

#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"

RequestTicketRepositoryImpl::RequestTicketRepositoryImpl(
    std::shared_ptr<RequestTicketRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<PaginatedWorkRequests>>
RequestTicketRepositoryImpl::getWorkRequests(WorkRequestQuery query) {
    return remote_->getWorkRequests(std::move(query));
}

QCoro::Task<Result<WorkRequestDetail>> RequestTicketRepositoryImpl::getDetail(QString id) {
    return remote_->getDetail(std::move(id));
}

// The catalogue is an enum and is simply copied; it tells the data source which set of templates
// to load.
QCoro::Task<Result<QList<RequestTicketTemplateOption>>>
RequestTicketRepositoryImpl::getTemplateOptions(RequestTicketCatalogue catalogue) {
    return remote_->getTemplateOptions(catalogue);
}

QCoro::Task<Result<QList<RequestTicketField>>>
RequestTicketRepositoryImpl::getTemplateFields(QString templateId) {
    return remote_->getTemplateFields(std::move(templateId));
}

QCoro::Task<Result<QList<RequestTicketOption>>> RequestTicketRepositoryImpl::getClientOptions() {
    return remote_->getClientOptions();
}

// Gives people, not plain options: the result has the same type as the assignee lookup below, but
// is keyed by a client instead of a department.
QCoro::Task<Result<QList<WorkRequestCandidate>>>
RequestTicketRepositoryImpl::getClientUsers(QString clientId) {
    return remote_->getClientUsers(std::move(clientId));
}

QCoro::Task<Result<QList<RequestTicketOption>>>
RequestTicketRepositoryImpl::getDepartmentOptions() {
    return remote_->getDepartmentOptions();
}

QCoro::Task<Result<QList<WorkRequestCandidate>>>
RequestTicketRepositoryImpl::getAssigneeOptions(QString departmentId) {
    return remote_->getAssigneeOptions(std::move(departmentId));
}

// Submit, update and resubmit each take a request type of their own, so the compiler rejects a
// request passed to the wrong one.
QCoro::Task<Result<WorkRequest>>
RequestTicketRepositoryImpl::submit(SubmitWorkRequestRequest request) {
    return remote_->submit(std::move(request));
}

QCoro::Task<Result<WorkRequest>>
RequestTicketRepositoryImpl::update(UpdateWorkRequestRequest request) {
    return remote_->update(std::move(request));
}

QCoro::Task<Result<WorkRequest>>
RequestTicketRepositoryImpl::resubmit(ResubmitWorkRequestRequest request) {
    return remote_->resubmit(std::move(request));
}

// Returns no ticket, just success or failure, unlike the other calls that change a ticket.
QCoro::Task<Result<void>> RequestTicketRepositoryImpl::deleteWorkRequest(QString id) {
    return remote_->deleteWorkRequest(std::move(id));
}

QCoro::Task<Result<WorkRequest>>
RequestTicketRepositoryImpl::decide(QString id, WorkRequestVerb verb, QString option,
                                    QString remark, QString amount, RequestTicketAnswers answers) {
    // Option, remark and amount are all texts, so swapping two of them would still compile; keep
    // the order equal to the data source's.
    return remote_->decide(std::move(id), verb, std::move(option), std::move(remark),
                           std::move(amount), std::move(answers));
}

QCoro::Task<Result<WorkRequest>>
RequestTicketRepositoryImpl::changeStatus(QString id, WorkRequestBoardStatus status) {
    return remote_->changeStatus(std::move(id), status);
}

// Has the same parameters as `reopenTask`, so a mix-up of the two would not be caught by the
// compiler.
QCoro::Task<Result<WorkRequest>> RequestTicketRepositoryImpl::close(QString id, QString remark) {
    return remote_->close(std::move(id), std::move(remark));
}

QCoro::Task<Result<WorkRequest>> RequestTicketRepositoryImpl::reopenTask(QString id,
                                                                         QString remark) {
    return remote_->reopenTask(std::move(id), std::move(remark));
}

QCoro::Task<Result<void>> RequestTicketRepositoryImpl::createTask(CreateTicketTaskRequest request) {
    return remote_->createTask(std::move(request));
}

// The task's id travels beside the request, not inside it as far as this call is concerned, and
// the result carries no updated task.
QCoro::Task<Result<void>> RequestTicketRepositoryImpl::updateTask(QString taskId,
                                                                  UpdateTicketTaskRequest request) {
    return remote_->updateTask(std::move(taskId), std::move(request));
}

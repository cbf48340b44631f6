#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The REST client of work requests. Only 200 and 201 are successes; another status the client
// delivers gives the operation's fixed English text, and anything thrown while sending or
// reading (a client error, a reply of the wrong shape or types) gives ExceptionHandler's text.
// Every call writes one log line.
class RequestTicketRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "RequestTicketRemoteDatasource";

    static constexpr char fetchListFailed[] = "Failed to fetch tickets";
    static constexpr char fetchDetailFailed[] = "Failed to fetch ticket";
    static constexpr char fetchTemplatesFailed[] = "Failed to fetch templates";
    static constexpr char fetchTemplateFieldsFailed[] = "Failed to fetch template fields";
    static constexpr char deleteFailed[] = "Failed to delete ticket";
    static constexpr char createTaskFailed[] = "Failed to create task";
    static constexpr char updateTaskFailed[] = "Failed to update task";

    explicit RequestTicketRemoteDatasource(BaseAPIService& service);

    QCoro::Task<Result<PaginatedWorkRequests>> getWorkRequests(WorkRequestQuery query);
    QCoro::Task<Result<WorkRequestDetail>> getDetail(QString id);
    QCoro::Task<Result<QList<RequestTicketTemplateOption>>>
    getTemplateOptions(RequestTicketCatalogue catalogue);
    QCoro::Task<Result<QList<RequestTicketField>>> getTemplateFields(QString templateId);
    QCoro::Task<Result<QList<RequestTicketOption>>> getClientOptions();
    QCoro::Task<Result<QList<WorkRequestCandidate>>> getClientUsers(QString clientId);
    QCoro::Task<Result<QList<RequestTicketOption>>> getDepartmentOptions();
    QCoro::Task<Result<QList<WorkRequestCandidate>>> getAssigneeOptions(QString departmentId);

    QCoro::Task<Result<WorkRequest>> submit(SubmitWorkRequestRequest request);
    QCoro::Task<Result<WorkRequest>> update(UpdateWorkRequestRequest request);
    QCoro::Task<Result<WorkRequest>> resubmit(ResubmitWorkRequestRequest request);
    QCoro::Task<Result<void>> deleteWorkRequest(QString id);
    QCoro::Task<Result<WorkRequest>> decide(QString id, WorkRequestVerb verb, QString option,
                                            QString remark, QString amount,
                                            RequestTicketAnswers answers);
    QCoro::Task<Result<WorkRequest>> changeStatus(QString id, WorkRequestBoardStatus status);
    QCoro::Task<Result<WorkRequest>> close(QString id, QString remark);
    QCoro::Task<Result<WorkRequest>> reopenTask(QString id, QString remark);

    QCoro::Task<Result<void>> createTask(CreateTicketTaskRequest request);
    QCoro::Task<Result<void>> updateTask(QString taskId, UpdateTicketTaskRequest request);

    // The form of a decision: the verb, the option and the trimmed remark and amount when
    // they are not empty, then the step form's answers.
    static RequestTicketFormFields decisionFormFields(WorkRequestVerb verb, const QString& option,
                                                      const QString& remark, const QString& amount,
                                                      const RequestTicketAnswers& answers);

private:
    // The write operations that answer the ticket: `label` names the call in its log line and,
    // with " failed", its fixed failure text. `path` is built when sending, so an id the path
    // refuses fails like any other error.
    QCoro::Task<Result<WorkRequest>> write(QString label, RequestTicketFormFields fields,
                                           std::function<QString()> path);
    // Client and department choices.
    QCoro::Task<Result<QList<RequestTicketOption>>> getOptions(QString label, QString path);
    // Client users and assignees.
    QCoro::Task<Result<QList<WorkRequestCandidate>>>
    getPeople(QString label, std::function<QString()> path, QVariantMap query);
};

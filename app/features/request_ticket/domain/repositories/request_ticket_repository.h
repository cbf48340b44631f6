/*
 * Sets the contract between the ticket screens and the source of their data, as pure virtual
 * coroutines with no state of their own. A caller awaits the task and branches on its Result; the
 * create-task form, for instance, puts the failure's message on screen through its error field.
 * Arguments are passed by value, so a suspended call owns its copies and does not depend on the
 * caller's locals. Writes on a ticket hand back a WorkRequest, while deletion and the two task
 * writes report only success or failure, so a caller that needs the new data has to load it again.
 */
#pragma once

#include "core/types/result.h"
#include "features/request_ticket/domain/entities/create_ticket_task_request.h"
#include "features/request_ticket/domain/entities/paginated_work_requests.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_field.h"
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"
#include "features/request_ticket/domain/entities/request_ticket_option.h"
#include "features/request_ticket/domain/entities/request_ticket_template_option.h"
#include "features/request_ticket/domain/entities/resubmit_work_request_request.h"
#include "features/request_ticket/domain/entities/submit_work_request_request.h"
#include "features/request_ticket/domain/entities/update_ticket_task_request.h"
#include "features/request_ticket/domain/entities/update_work_request_request.h"
#include "features/request_ticket/domain/entities/work_request.h"
#include "features/request_ticket/domain/entities/work_request_candidate.h"
#include "features/request_ticket/domain/entities/work_request_detail.h"
#include "features/request_ticket/domain/entities/work_request_query.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// Work requests (tickets): the list, the detail, the lookups of the ticket form, the writes
// and the tasks made from tickets. Every operation completes with a Result and never throws.
class RequestTicketRepository {
public:
    // Needed so that deleting an implementation through a pointer to this interface runs the
    // derived destructor.
    virtual ~RequestTicketRepository() = default;

    virtual QCoro::Task<Result<PaginatedWorkRequests>> getWorkRequests(WorkRequestQuery query) = 0;
    virtual QCoro::Task<Result<WorkRequestDetail>> getDetail(QString id) = 0;
    virtual QCoro::Task<Result<QList<RequestTicketTemplateOption>>>
    getTemplateOptions(RequestTicketCatalogue catalogue) = 0;
    // Sorted by sort order.
    virtual QCoro::Task<Result<QList<RequestTicketField>>>
    getTemplateFields(QString templateId) = 0;
    virtual QCoro::Task<Result<QList<RequestTicketOption>>> getClientOptions() = 0;
    virtual QCoro::Task<Result<QList<WorkRequestCandidate>>> getClientUsers(QString clientId) = 0;
    virtual QCoro::Task<Result<QList<RequestTicketOption>>> getDepartmentOptions() = 0;
    virtual QCoro::Task<Result<QList<WorkRequestCandidate>>>
    getAssigneeOptions(QString departmentId) = 0;

    virtual QCoro::Task<Result<WorkRequest>> submit(SubmitWorkRequestRequest request) = 0;
    virtual QCoro::Task<Result<WorkRequest>> update(UpdateWorkRequestRequest request) = 0;
    virtual QCoro::Task<Result<WorkRequest>> resubmit(ResubmitWorkRequestRequest request) = 0;
    virtual QCoro::Task<Result<void>> deleteWorkRequest(QString id) = 0;
    // `answers`: the step form's answers.
    virtual QCoro::Task<Result<WorkRequest>> decide(QString id, WorkRequestVerb verb,
                                                    QString option, QString remark, QString amount,
                                                    RequestTicketAnswers answers) = 0;
    // Takes a board lane, not the finer ticket status, which has an enum of its own.
    virtual QCoro::Task<Result<WorkRequest>> changeStatus(QString id,
                                                          WorkRequestBoardStatus status) = 0;
    virtual QCoro::Task<Result<WorkRequest>> close(QString id, QString remark) = 0;
    virtual QCoro::Task<Result<WorkRequest>> reopenTask(QString id, QString remark) = 0;

    // Gives back no id for the new task: the create form reacts by bumping the ticket lists and
    // invalidating the ticket's detail.
    virtual QCoro::Task<Result<void>> createTask(CreateTicketTaskRequest request) = 0;
    // The edit form fills in only the fields that changed. The due date is the exception: it is
    // sent along each time, and `dueChanged` tells a removed due from an untouched one.
    virtual QCoro::Task<Result<void>> updateTask(QString taskId,
                                                 UpdateTicketTaskRequest request) = 0;
};

/*
 * Talks to the REST endpoints for work requests, their templates, choices and tasks. A read builds
 * its path or query inside a sending lambda, and a second lambda maps the reply's "data" through
 * the models; remoteCall runs the pair and yields a Result. Operations that answer with a ticket
 * go through write, while deletion and the task calls go to remoteCall themselves because they
 * take nothing from the reply body. The choice lists share getOptions and getPeople. The lambdas
 * capture this, so the object must outlive its pending calls.
 */
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"

#include "features/request_ticket/data/datasources/request_ticket_reply.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "core/types/page_meta.h"
#include "features/request_ticket/data/models/request_ticket_field_model.h"
#include "features/request_ticket/data/models/request_ticket_option_models.h"
#include "features/request_ticket/data/models/work_request_detail_model.h"
#include "features/request_ticket/data/models/work_request_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace {

// Refusals and caught errors read alike: the call, then the user's text.
constexpr RemoteCallLog kTicketCall{.log = devLoggerOf<RequestTicketRemoteDatasource>(),
                                    .refused = "{call} error: {message}",
                                    .caught = "{call} error: {message}"};
// The logger inside kTicketCall, reused so that the success lines of the reading lambdas appear
// under the same name as the failures.
constexpr DevLogger kTicketLog = kTicketCall.log;

// The list is read from this path and submit posts to it.
const QString kCollection = QStringLiteral("/work-requests");

// Adds the fields in list order, so the order in which a request builds its pairs is the order of
// the form.
HttpFormData formOf(const RequestTicketFormFields& fields) {
    HttpFormData form;
    for (const auto& [name, value] : fields) {
        form.addField(name, value);
    }
    return form;
}

// The query string of the list, in the order the parameters were built (a parameter map
// would sort the keys).
QString withQuery(const QString& path, const QList<QPair<QString, QString>>& parameters) {
    // Keys and values are encoded separately, so a "&" or "=" inside a value cannot split the
    // query. The pairs (page, 2) and (q, "a b") on "/x" give "/x?page=2&q=a%20b".
    QByteArray encoded;
    for (const auto& [key, value] : parameters) {
        // A pair adds at least its "=", so the buffer is empty just before the first one and no
        // leading "&" appears.
        if (!encoded.isEmpty()) {
            encoded += '&';
        }
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    // Percent-encoded text is plain ASCII, which makes the Latin-1 conversion lossless. Without
    // parameters the path stays as it is, with no trailing "?".
    return encoded.isEmpty() ? path : path + QLatin1Char('?') + QString::fromLatin1(encoded);
}

// "Client options" gives "Client options failed".
QString fixedFailure(const QString& label) {
    return label + QStringLiteral(" failed");
}

} // namespace

RequestTicketRemoteDatasource::RequestTicketRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<PaginatedWorkRequests>>
RequestTicketRemoteDatasource::getWorkRequests(WorkRequestQuery query) {
    // The parameters are built when send runs, so an error thrown while building them is handled
    // as an error of the call.
    RemoteSend send = [this, query] {
        return get(withQuery(kCollection, query.toQueryParameters()));
    };
    RemoteRead<PaginatedWorkRequests> read = [page = query.page](const HttpResponse& response) {
        PaginatedWorkRequests result;
        for (const QJsonObject& row :
             json_fields::objectElements(requestTicketDataList(response))) {
            result.items.append(WorkRequestModel(row).toEntity());
        }
        // Must follow the loop, because it takes the number of mapped rows along with the page
        // asked for and the page size. It gets the whole reply, not just the "data" list.
        result.meta =
            PageMeta::from(response.data, WorkRequestQuery::pageSize, page, result.items.size());
        kTicketLog(QStringLiteral("Work requests fetched: ") +
                   QString::number(result.items.size()));
        return result;
    };
    QCoro::Task<Result<PaginatedWorkRequests>> call = remoteCall<PaginatedWorkRequests>(
        kTicketCall, QStringLiteral("Fetch work requests"), std::move(send), statusOkOrCreated,
        fetchListFailed, std::move(read));
    const Result<PaginatedWorkRequests> result = co_await call;
    co_return result;
}

QCoro::Task<Result<WorkRequestDetail>> RequestTicketRemoteDatasource::getDetail(QString id) {
    // The path is built inside the lambda, so an id that the path builder refuses ends as a failed
    // Result and not as an exception at the caller.
    RemoteSend send = [this, id] { return get(ApiConstants::workRequestDetail(id)); };
    RemoteRead<WorkRequestDetail> read = [](const HttpResponse& response) {
        WorkRequestDetail detail =
            WorkRequestDetailModel(requestTicketDataObject(response)).toEntity();
        // Logs the tracking code from the reply, so a line here means that the detail was mapped
        // without an error.
        kTicketLog(QStringLiteral("Work request fetched: ") + detail.request.trackingCode);
        return detail;
    };
    QCoro::Task<Result<WorkRequestDetail>> call = remoteCall<WorkRequestDetail>(
        kTicketCall, QStringLiteral("Fetch work request"), std::move(send), statusOkOrCreated,
        fetchDetailFailed, std::move(read));
    const Result<WorkRequestDetail> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<RequestTicketTemplateOption>>>
RequestTicketRemoteDatasource::getTemplateOptions(RequestTicketCatalogue catalogue) {
    RemoteSend send = [this, catalogue] {
        // The external catalogue has its own endpoint and takes no parameter; any other value asks
        // the general endpoint with usable_only set to 1.
        if (catalogue == RequestTicketCatalogue::external) {
            return get(QStringLiteral("/work-request-templates/external"));
        }
        return get(QStringLiteral("/work-request-templates"),
                   QVariantMap{{QStringLiteral("usable_only"), 1}});
    };
    RemoteRead<QList<RequestTicketTemplateOption>> read = [catalogue](
                                                              const HttpResponse& response) {
        QList<RequestTicketTemplateOption> options;
        for (const QJsonObject& row :
             json_fields::objectElements(requestTicketDataList(response))) {
            // The model gets the catalogue of the call along with the row, which is why the
            // reading lambda captures it too.
            options.append(RequestTicketTemplateOptionModel(row, catalogue).toEntity());
        }
        kTicketLog(QStringLiteral("Template options fetched: ") + QString::number(options.size()));
        return options;
    };
    QCoro::Task<Result<QList<RequestTicketTemplateOption>>> call =
        remoteCall<QList<RequestTicketTemplateOption>>(
            kTicketCall, QStringLiteral("Fetch template options"), std::move(send),
            statusOkOrCreated, fetchTemplatesFailed, std::move(read));
    const Result<QList<RequestTicketTemplateOption>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<RequestTicketField>>>
RequestTicketRemoteDatasource::getTemplateFields(QString templateId) {
    RemoteSend send = [this, templateId] {
        return get(ApiConstants::workRequestTemplateDetail(templateId));
    };
    RemoteRead<QList<RequestTicketField>> read = [](const HttpResponse& response) {
        // The fields lie one level deeper than the other lists: "fields" inside the "data" object.
        // A template without "fields" yields an empty list and still succeeds.
        const QJsonArray rows =
            json_fields::strictArray(requestTicketDataObject(response), QStringLiteral("fields"))
                .value_or(QJsonArray());
        QList<RequestTicketField> fields;
        for (const QJsonObject& row : json_fields::objectElements(rows)) {
            fields.append(RequestTicketFieldModel(row).toEntity());
        }
        // The sort is stable, so fields with equal sortOrder keep the server's order: A, B and C
        // with orders 2, 1 and 1 come out as B, C, A. The comparison must remain a strict "less
        // than"; with "<=" the sort would have undefined behaviour.
        std::stable_sort(fields.begin(), fields.end(),
                         [](const RequestTicketField& a, const RequestTicketField& b) {
                             return a.sortOrder < b.sortOrder;
                         });
        kTicketLog(QStringLiteral("Template fields fetched: ") + QString::number(fields.size()));
        return fields;
    };
    QCoro::Task<Result<QList<RequestTicketField>>> call = remoteCall<QList<RequestTicketField>>(
        kTicketCall, QStringLiteral("Fetch template fields"), std::move(send), statusOkOrCreated,
        fetchTemplateFieldsFailed, std::move(read));
    const Result<QList<RequestTicketField>> result = co_await call;
    co_return result;
}

// Takes a finished path because its callers pass fixed strings with no id to encode. The label
// names the call, starts the success line and forms the failure text.
QCoro::Task<Result<QList<RequestTicketOption>>>
RequestTicketRemoteDatasource::getOptions(QString label, QString path) {
    RemoteSend send = [this, path] { return get(path); };
    RemoteRead<QList<RequestTicketOption>> read = [label](const HttpResponse& response) {
        QList<RequestTicketOption> options =
            requestTicketOptionsFromJson(requestTicketDataList(response));
        kTicketLog(label + QStringLiteral(" fetched: ") + QString::number(options.size()));
        return options;
    };
    QCoro::Task<Result<QList<RequestTicketOption>>> call = remoteCall<QList<RequestTicketOption>>(
        kTicketCall, label, std::move(send), statusOkOrCreated, fixedFailure(label),
        std::move(read));
    const Result<QList<RequestTicketOption>> result = co_await call;
    co_return result;
}

// Takes the path as a function, unlike getOptions, because it can contain an id. Calling it inside
// send keeps an error from building the path within the call's own error handling.
QCoro::Task<Result<QList<WorkRequestCandidate>>>
RequestTicketRemoteDatasource::getPeople(QString label, std::function<QString()> path,
                                         QVariantMap query) {
    RemoteSend send = [this, path = std::move(path), query] { return get(path(), query); };
    RemoteRead<QList<WorkRequestCandidate>> read = [label](const HttpResponse& response) {
        // Goes through the detail model's candidate reader, so people listed here are read by the
        // same rules as candidates read there.
        QList<WorkRequestCandidate> people =
            WorkRequestDetailModel::candidatesFromJson(requestTicketDataList(response));
        kTicketLog(label + QStringLiteral(" fetched: ") + QString::number(people.size()));
        return people;
    };
    QCoro::Task<Result<QList<WorkRequestCandidate>>> call = remoteCall<QList<WorkRequestCandidate>>(
        kTicketCall, label, std::move(send), statusOkOrCreated, fixedFailure(label),
        std::move(read));
    const Result<QList<WorkRequestCandidate>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<RequestTicketOption>>> RequestTicketRemoteDatasource::getClientOptions() {
    return getOptions(QStringLiteral("Client options"),
                      QStringLiteral("/work-requests/client-options"));
}

// The id is part of the path and is captured by value, since the path function may run after this
// method has returned. The query stays empty.
QCoro::Task<Result<QList<WorkRequestCandidate>>>
RequestTicketRemoteDatasource::getClientUsers(QString clientId) {
    return getPeople(QStringLiteral("Client users"),
                     [clientId] { return ApiConstants::workRequestClientUsers(clientId); }, {});
}

QCoro::Task<Result<QList<RequestTicketOption>>>
RequestTicketRemoteDatasource::getDepartmentOptions() {
    return getOptions(QStringLiteral("Department options"),
                      QStringLiteral("/work-requests/department-options"));
}

// Here the id travels in the query and the path is fixed. An empty departmentId is still put into
// the map; nothing here turns it into a request for all departments.
QCoro::Task<Result<QList<WorkRequestCandidate>>>
RequestTicketRemoteDatasource::getAssigneeOptions(QString departmentId) {
    return getPeople(QStringLiteral("Assignee options"),
                     [] { return QStringLiteral("/work-requests/assignee-options"); },
                     {{QStringLiteral("department_id"), departmentId}});
}

QCoro::Task<Result<WorkRequest>>
RequestTicketRemoteDatasource::write(QString label, RequestTicketFormFields fields,
                                     std::function<QString()> path) {
    // Fields and path are moved into the lambda, which then owns them for as long as the call is
    // pending. The path is evaluated and the form built when send runs.
    RemoteSend send = [this, fields = std::move(fields), path = std::move(path)] {
        return post(path(), formOf(fields));
    };
    RemoteRead<WorkRequest> read = [label](const HttpResponse& response) {
        // The ticket comes from the reply, so callers get the state the server reports after the
        // write and need not merge their own changes.
        WorkRequest ticket = WorkRequestModel(requestTicketDataObject(response)).toEntity();
        kTicketLog(label + QStringLiteral(" ok: ") + ticket.trackingCode);
        return ticket;
    };
    QCoro::Task<Result<WorkRequest>> call =
        remoteCall<WorkRequest>(kTicketCall, label, std::move(send), statusOkOrCreated,
                                fixedFailure(label), std::move(read));
    const Result<WorkRequest> result = co_await call;
    co_return result;
}

// Not a coroutine itself: it returns the task of write, which owns its label, fields and path. The
// request may therefore go away as soon as this method returns. The other callers of write work
// the same way.
QCoro::Task<Result<WorkRequest>>
RequestTicketRemoteDatasource::submit(SubmitWorkRequestRequest request) {
    return write(QStringLiteral("Submit work request"), request.toFormFields(),
                 [] { return kCollection; });
}

// Posts to the path that getDetail reads and deleteWorkRequest deletes.
QCoro::Task<Result<WorkRequest>>
RequestTicketRemoteDatasource::update(UpdateWorkRequestRequest request) {
    // The id is copied and not moved out of the request: toFormFields reads the request in the
    // same argument list, and C++ does not fix which argument is evaluated first.
    return write(QStringLiteral("Update work request"), request.toFormFields(),
                 [id = request.id] { return ApiConstants::workRequestDetail(id); });
}

QCoro::Task<Result<WorkRequest>>
RequestTicketRemoteDatasource::resubmit(ResubmitWorkRequestRequest request) {
    return write(QStringLiteral("Resubmit work request"), request.toFormFields(),
                 [id = request.id] { return ApiConstants::workRequestResubmit(id); });
}

QCoro::Task<Result<void>> RequestTicketRemoteDatasource::deleteWorkRequest(QString id) {
    RemoteSend send = [this, id] { return deleteRequest(ApiConstants::workRequestDetail(id)); };
    // The body is ignored, so an accepted status is enough for success, whatever the reply
    // contains. The id is captured for the log line alone.
    RemoteRead<void> read = [id](const HttpResponse&) {
        kTicketLog(QStringLiteral("Work request deleted: ") + id);
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kTicketCall, QStringLiteral("Delete work request"), std::move(send),
                         statusOkOrCreated, deleteFailed, std::move(read));
    const Result<void> result = co_await call;
    co_return result;
}

// Builds the form without sending anything and uses no object state, so it can be called without a
// datasource. With an empty option, the remark "  ok " and the amount "  ", the form holds the
// verb and "remark" with "ok", followed by the answers.
RequestTicketFormFields
RequestTicketRemoteDatasource::decisionFormFields(WorkRequestVerb verb, const QString& option,
                                                  const QString& remark, const QString& amount,
                                                  const RequestTicketAnswers& answers) {
    RequestTicketFormFields form{{QStringLiteral("verb"), WorkRequestVerbApi::apiValue(verb)}};
    // The option is tested and sent as it stands, so one made of spaces would be sent. The remark
    // and the amount are tested after trimming, and blank ones are left out.
    if (!option.isEmpty()) {
        form.append({QStringLiteral("option"), option});
    }
    if (!remark.trimmed().isEmpty()) {
        form.append({QStringLiteral("remark"), remark.trimmed()});
    }
    if (!amount.trimmed().isEmpty()) {
        form.append({QStringLiteral("amount"), amount.trimmed()});
    }
    // Appends to the same list, so the answers follow the decision's own fields in the form.
    appendRequestTicketAnswerFields(form, answers);
    return form;
}

// The form is built before write is entered, so the id is the one argument that the path function
// still needs later.
QCoro::Task<Result<WorkRequest>>
RequestTicketRemoteDatasource::decide(QString id, WorkRequestVerb verb, QString option,
                                      QString remark, QString amount,
                                      RequestTicketAnswers answers) {
    return write(QStringLiteral("Decide work request"),
                 decisionFormFields(verb, option, remark, amount, answers),
                 [id] { return ApiConstants::workRequestDecide(id); });
}

QCoro::Task<Result<WorkRequest>>
RequestTicketRemoteDatasource::changeStatus(QString id, WorkRequestBoardStatus status) {
    return write(QStringLiteral("Change work request status"),
                 {{QStringLiteral("status"), WorkRequestBoardStatusApi::apiValue(status)}},
                 [id] { return ApiConstants::workRequestStatus(id); });
}

// The remark field is sent even when blank: a remark of two spaces goes out as an empty "remark".
// This differs from decisionFormFields, which drops the field.
QCoro::Task<Result<WorkRequest>> RequestTicketRemoteDatasource::close(QString id, QString remark) {
    return write(QStringLiteral("Close work request"),
                 {{QStringLiteral("remark"), remark.trimmed()}},
                 [id] { return ApiConstants::workRequestClose(id); });
}

// Follows close in sending the trimmed remark even when it is empty, but posts to the path for
// reopening the task. It answers with the ticket, not with the task.
QCoro::Task<Result<WorkRequest>> RequestTicketRemoteDatasource::reopenTask(QString id,
                                                                           QString remark) {
    return write(QStringLiteral("Reopen work request task"),
                 {{QStringLiteral("remark"), remark.trimmed()}},
                 [id] { return ApiConstants::workRequestReopenTask(id); });
}

QCoro::Task<Result<void>>
RequestTicketRemoteDatasource::createTask(CreateTicketTaskRequest request) {
    // The request is turned into fields when the lambda is made, so send needs nothing more from
    // it.
    RemoteSend send = [this, fields = request.toFormFields()] {
        return post(QStringLiteral("/tasks"), formOf(fields));
    };
    // The tracking code is optional; without one the log line ends after the colon. The reply body
    // is not read, so the caller learns of success but gets no task back.
    RemoteRead<void> read = [code = request.trackingCode.value_or(QString())](const HttpResponse&) {
        kTicketLog(QStringLiteral("Ticket task created: ") + code);
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kTicketCall, QStringLiteral("Create ticket task"), std::move(send),
                         statusOkOrCreated, createTaskFailed, std::move(read));
    const Result<void> result = co_await call;
    co_return result;
}

// The task id comes separately from the request and goes into the path, which is built when
// sending. As in createTask, the reply body is ignored.
QCoro::Task<Result<void>>
RequestTicketRemoteDatasource::updateTask(QString taskId, UpdateTicketTaskRequest request) {
    RemoteSend send = [this, taskId, fields = request.toFormFields()] {
        return post(ApiConstants::taskDetail(taskId), formOf(fields));
    };
    RemoteRead<void> read = [taskId](const HttpResponse&) {
        kTicketLog(QStringLiteral("Task updated: ") + taskId);
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kTicketCall, QStringLiteral("Update task"), std::move(send),
                         statusOkOrCreated, updateTaskFailed, std::move(read));
    const Result<void> result = co_await call;
    co_return result;
}

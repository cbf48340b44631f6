/*
 * Each operation builds its request as a `RemoteSend`, hands it to `remoteCall` with the accepted
 * statuses, a failure key and a reader for the reply, and awaits the result. The four card changes
 * do this through `postCard`, which sends a form and accepts a created status as well as 200.
 * Turning JSON into entities is left to `expense_approver_models`; the readers here only check the
 * envelope where a single object is expected.
 */
#include "features/expense_approver/data/datasources/expenses_approver_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/api_envelope.h"
#include "features/expense_approver/data/models/expense_approver_models.h"

#include <QVariantMap>

namespace {

// Shared by every call here, so the name passed along with each call is what tells the operations
// apart in the log.
constexpr RemoteCallLog kExpenseCall{.log = devLoggerOf<ExpensesApproverRemoteDatasource>(),
                                     .refused = "{call} answered {status}",
                                     .caught = "{call} error: {message} ({error})"};

} // namespace

ExpensesApproverRemoteDatasource::ExpensesApproverRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<ExpenseApproverTable>>
ExpensesApproverRemoteDatasource::getCards(std::optional<QString> approverId, QString search,
                                           ExpenseApproverStatus status) {
    // The status is sent with every request; the other two filters are added only when given.
    QVariantMap query{{QStringLiteral("status"), expense_enums::key(status)}};
    const QString trimmed = search.trimmed();
    // A search of nothing but spaces counts as no search: the key is left out rather than sent
    // empty.
    if (!trimmed.isEmpty()) {
        query.insert(QStringLiteral("search"), trimmed);
    }
    // Only a missing id drops this filter. An id that is present but empty is still sent.
    if (approverId) {
        query.insert(QStringLiteral("approver_ref_id"), *approverId);
    }
    // `query` is copied into the lambda, so the request does not depend on when `remoteCall` runs
    // it.
    RemoteSend send = [this, query] { return get(QString::fromLatin1(collectionPath), query); };
    QCoro::Task<Result<ExpenseApproverTable>> call = remoteCall<ExpenseApproverTable>(
        kExpenseCall, QStringLiteral("Fetch expense approvers"), std::move(send), statusOk,
        fetchCardsFailed, [](const HttpResponse& response) {
            // A reply that holds no list makes `tableFromJson` throw, so it ends as a failure and
            // not as an empty table.
            return expense_approver_models::tableFromJson(response.data);
        });
    const Result<ExpenseApproverTable> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<ExpenseApproverOption>>> ExpensesApproverRemoteDatasource::getPositions() {
    RemoteSend send = [this] { return get(QString::fromLatin1(positionsPath)); };
    QCoro::Task<Result<QList<ExpenseApproverOption>>> call =
        remoteCall<QList<ExpenseApproverOption>>(
            kExpenseCall, QStringLiteral("Fetch expense approver positions"), std::move(send),
            statusOk, fetchPositionsFailed, [](const HttpResponse& response) {
                return expense_approver_models::optionsFromJson(response.data);
            });
    const Result<QList<ExpenseApproverOption>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ExpensePendingImpact>> ExpensesApproverRemoteDatasource::getPendingImpact() {
    RemoteSend send = [this] { return get(QString::fromLatin1(pendingImpactPath)); };
    QCoro::Task<Result<ExpensePendingImpact>> call = remoteCall<ExpensePendingImpact>(
        kExpenseCall, QStringLiteral("Fetch pending impact"), std::move(send), statusOk,
        fetchImpactFailed, [](const HttpResponse& response) {
            const std::optional<QJsonObject> body = ApiEnvelope::object(response.data);
            // An accepted status is not enough: without an object in the body there is no answer
            // to read, so the reply is refused with this operation's own key instead of being
            // passed on with a default.
            if (!body) {
                throw RefusedReply{QString::fromLatin1(fetchImpactFailed)};
            }
            return expense_approver_models::pendingImpactFromJson(*body);
        });
    const Result<ExpensePendingImpact> result = co_await call;
    co_return result;
}

QCoro::Task<Result<PaginatedChangeLog>>
ExpensesApproverRemoteDatasource::getChangeLog(QString subjectId) {
    // Asks for the first page only, so entries beyond the first 20 are not fetched. The subject's
    // id goes under the same key that `getCards` uses for its approver filter.
    const QVariantMap query{{QStringLiteral("approver_ref_id"), subjectId},
                            {QStringLiteral("page"), 1},
                            {QStringLiteral("per_page"), changeLogPageSize}};
    RemoteSend send = [this, query] { return get(QString::fromLatin1(changeLogPath), query); };
    QCoro::Task<Result<PaginatedChangeLog>> call = remoteCall<PaginatedChangeLog>(
        kExpenseCall, QStringLiteral("Fetch change log"), std::move(send), statusOk,
        fetchChangeLogFailed, [](const HttpResponse& response) {
            return expense_approver_models::changeLogFromJson(response.data);
        });
    const Result<PaginatedChangeLog> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::createCard(ExpenseApproverRequest request) {
    // A create takes no answer about pending items from its caller, so `none` goes to the form
    // builder that `updateCard` gives the real answer.
    QCoro::Task<Result<ExpenseApproverRow>> posting =
        postCard(QString::fromLatin1(collectionPath), request.toFormData(ApplyToPending::none),
                 QString::fromLatin1(createFailed), QStringLiteral("Create expense approver"));
    const Result<ExpenseApproverRow> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::updateCard(QString id, ExpenseApproverRequest request,
                                             ApplyToPending answer) {
    // An update is a POST as well; the card's own path, not the HTTP method, tells it from a
    // create.
    QCoro::Task<Result<ExpenseApproverRow>> posting =
        postCard(ApiConstants::expenseApproverDetail(id), request.toFormData(answer),
                 QString::fromLatin1(updateFailed), QStringLiteral("Update expense approver"));
    const Result<ExpenseApproverRow> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::archiveCard(QString id, ApplyToPending answer) {
    // The path alone names the card, so the form carries nothing but the fields made from
    // `answer`.
    QCoro::Task<Result<ExpenseApproverRow>> posting = postCard(
        ApiConstants::expenseApproverArchive(id), ExpenseApproverRequest::impactFormData(answer),
        QString::fromLatin1(archiveFailed), QStringLiteral("Archive expense approver"));
    const Result<ExpenseApproverRow> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::restoreCard(QString id, ApplyToPending answer) {
    // Works as `archiveCard` does, with the same form, and differs only in path, failure key and
    // log name.
    QCoro::Task<Result<ExpenseApproverRow>> posting = postCard(
        ApiConstants::expenseApproverRestore(id), ExpenseApproverRequest::impactFormData(answer),
        QString::fromLatin1(restoreFailed), QStringLiteral("Restore expense approver"));
    const Result<ExpenseApproverRow> result = co_await posting;
    co_return result;
}

// `failedKey` serves two cases: it is given to `remoteCall` for a reply that is not accepted, and
// thrown when an accepted reply has no object. `what` names the operation for `remoteCall` and in
// the success line.
QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::postCard(QString path, ExpenseFormFields fields,
                                           QString failedKey, QString what) {
    RemoteSend send = [this, path, fields] {
        // The form is built inside the lambda because `post` takes it by move. The captured
        // `fields` stay whole, so each run would send a complete form.
        HttpFormData form;
        for (const auto& [key, value] : fields) {
            form.addField(key, value);
        }
        return post(path, std::move(form));
    };
    // Captures copies, since `what` and `failedKey` are still needed for the `remoteCall` below.
    RemoteRead<ExpenseApproverRow> read = [what, failedKey](const HttpResponse& response) {
        const std::optional<QJsonObject> body = ApiEnvelope::object(response.data);
        if (!body) {
            throw RefusedReply{failedKey};
        }
        // The card comes from the reply and not from the request, so the caller sees what the
        // server returned. Reading is lenient: an object without an id still succeeds, with an
        // empty `row.id`.
        ExpenseApproverRow row = expense_approver_models::rowFromJson(*body);
        // Logged after the body has been read, so a line such as "Create expense approver: 7"
        // means that a card was parsed.
        kExpenseCall.log(what + QStringLiteral(": ") + row.id);
        return row;
    };
    QCoro::Task<Result<ExpenseApproverRow>> call = remoteCall<ExpenseApproverRow>(
        kExpenseCall, what, std::move(send), statusOkOrCreated, failedKey, std::move(read));
    const Result<ExpenseApproverRow> result = co_await call;
    co_return result;
}

#include "features/expense_approver/data/datasources/expenses_approver_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "features/expense_approver/data/models/expense_approver_models.h"

#include <QVariantMap>

namespace {

void expenseSourceLog(const QString& line) {
    devLog(line, QString::fromLatin1(ExpensesApproverRemoteDatasource::logName));
}

// The failure of whatever was thrown, with its log line.
Failure expenseCaughtFailure(const QString& what) {
    const std::exception_ptr error = std::current_exception();
    const QString message = ExceptionHandler::handleException(error);
    expenseSourceLog(what + QStringLiteral(" error: ") + message + QStringLiteral(" (") +
                     exceptionText(error) + QLatin1Char(')'));
    return Failure{message, error};
}

Failure expenseRefused(const char* key, const QString& what, const HttpResponse& response) {
    expenseSourceLog(what + QStringLiteral(" answered ") + QString::number(response.statusCode));
    return Failure{QString::fromLatin1(key)};
}

} // namespace

ExpensesApproverRemoteDatasource::ExpensesApproverRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<ExpenseApproverTable>>
ExpensesApproverRemoteDatasource::getCards(std::optional<QString> approverId, QString search,
                                           ExpenseApproverStatus status) {
    const QString what = QStringLiteral("Fetch expense approvers");
    try {
        QVariantMap query{{QStringLiteral("status"), ExpenseEnums::key(status)}};
        const QString trimmed = search.trimmed();
        if (!trimmed.isEmpty()) {
            query.insert(QStringLiteral("search"), trimmed);
        }
        if (approverId) {
            query.insert(QStringLiteral("approver_ref_id"), *approverId);
        }
        QCoro::Task<HttpResponse> request = get(QString::fromLatin1(collectionPath), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return expenseRefused(fetchCardsFailed, what, response);
        }
        ExpenseApproverTable table = ExpenseApproverModels::tableFromJson(response.data);
        co_return Success<ExpenseApproverTable>{std::move(table)};
    } catch (...) {
        co_return expenseCaughtFailure(what);
    }
}

QCoro::Task<Result<QList<ExpenseApproverOption>>> ExpensesApproverRemoteDatasource::getPositions() {
    const QString what = QStringLiteral("Fetch expense approver positions");
    try {
        QCoro::Task<HttpResponse> request = get(QString::fromLatin1(positionsPath));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return expenseRefused(fetchPositionsFailed, what, response);
        }
        QList<ExpenseApproverOption> options =
            ExpenseApproverModels::optionsFromJson(response.data);
        co_return Success<QList<ExpenseApproverOption>>{std::move(options)};
    } catch (...) {
        co_return expenseCaughtFailure(what);
    }
}

QCoro::Task<Result<ExpensePendingImpact>> ExpensesApproverRemoteDatasource::getPendingImpact() {
    const QString what = QStringLiteral("Fetch pending impact");
    try {
        QCoro::Task<HttpResponse> request = get(QString::fromLatin1(pendingImpactPath));
        const HttpResponse response = co_await request;
        const std::optional<QJsonObject> body = ApiEnvelope::object(response.data);
        if (response.statusCode != 200 || !body) {
            co_return expenseRefused(fetchImpactFailed, what, response);
        }
        co_return Success<ExpensePendingImpact>{
            ExpenseApproverModels::pendingImpactFromJson(*body)};
    } catch (...) {
        co_return expenseCaughtFailure(what);
    }
}

QCoro::Task<Result<PaginatedChangeLog>>
ExpensesApproverRemoteDatasource::getChangeLog(QString subjectId) {
    const QString what = QStringLiteral("Fetch change log");
    try {
        const QVariantMap query{{QStringLiteral("approver_ref_id"), subjectId},
                                {QStringLiteral("page"), 1},
                                {QStringLiteral("per_page"), changeLogPageSize}};
        QCoro::Task<HttpResponse> request = get(QString::fromLatin1(changeLogPath), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return expenseRefused(fetchChangeLogFailed, what, response);
        }
        PaginatedChangeLog log = ExpenseApproverModels::changeLogFromJson(response.data);
        co_return Success<PaginatedChangeLog>{std::move(log)};
    } catch (...) {
        co_return expenseCaughtFailure(what);
    }
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::createCard(ExpenseApproverRequest request) {
    QCoro::Task<Result<ExpenseApproverRow>> posting =
        postCard(QString::fromLatin1(collectionPath), request.toFormData(ApplyToPending::none),
                 QString::fromLatin1(createFailed), QStringLiteral("Create expense approver"));
    const Result<ExpenseApproverRow> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::updateCard(QString id, ExpenseApproverRequest request,
                                             ApplyToPending answer) {
    QCoro::Task<Result<ExpenseApproverRow>> posting =
        postCard(ApiConstants::expenseApproverDetail(id), request.toFormData(answer),
                 QString::fromLatin1(updateFailed), QStringLiteral("Update expense approver"));
    const Result<ExpenseApproverRow> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::archiveCard(QString id, ApplyToPending answer) {
    QCoro::Task<Result<ExpenseApproverRow>> posting = postCard(
        ApiConstants::expenseApproverArchive(id), ExpenseApproverRequest::impactFormData(answer),
        QString::fromLatin1(archiveFailed), QStringLiteral("Archive expense approver"));
    const Result<ExpenseApproverRow> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::restoreCard(QString id, ApplyToPending answer) {
    QCoro::Task<Result<ExpenseApproverRow>> posting = postCard(
        ApiConstants::expenseApproverRestore(id), ExpenseApproverRequest::impactFormData(answer),
        QString::fromLatin1(restoreFailed), QStringLiteral("Restore expense approver"));
    const Result<ExpenseApproverRow> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<ExpenseApproverRow>>
ExpensesApproverRemoteDatasource::postCard(QString path, ExpenseFormFields fields,
                                           QString failedKey, QString what) {
    try {
        HttpFormData form;
        for (const auto& [key, value] : fields) {
            form.addField(key, value);
        }
        QCoro::Task<HttpResponse> request = post(path, std::move(form));
        const HttpResponse response = co_await request;
        const std::optional<QJsonObject> body = ApiEnvelope::object(response.data);
        if ((response.statusCode != 200 && response.statusCode != 201) || !body) {
            expenseSourceLog(what + QStringLiteral(" answered ") +
                             QString::number(response.statusCode));
            co_return Failure{failedKey};
        }
        ExpenseApproverRow row = ExpenseApproverModels::rowFromJson(*body);
        expenseSourceLog(what + QStringLiteral(": ") + row.id);
        co_return Success<ExpenseApproverRow>{std::move(row)};
    } catch (...) {
        co_return expenseCaughtFailure(what);
    }
}

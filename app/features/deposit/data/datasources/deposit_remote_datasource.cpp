/*
 * Sends the "/deposit" requests and turns each reply into an amount, an entity or a page of
 * entities. The methods follow one path: they build the query or body if there is one, then hand
 * remoteCall a log name, a sending lambda, a status test, a refusal text and a reading lambda.
 * Readers of a single object go through objectOf, readers of a list through readPage, and both
 * leave the rules for the fields to DepositModels. The methods share constants and helpers but no
 * state of their own, so the order of calls does not matter here.
 */
#include "features/deposit/data/datasources/deposit_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/api_envelope.h"
#include "features/deposit/data/models/deposit_models.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <utility>

namespace {

constexpr RemoteCallLog kDepositCall{.log = devLoggerOf<DepositRemoteDatasource>(),
                                     .refused = "{call}: status {status}",
                                     .caught = "{call} failed: {error}\n{trace}"};

// Midnight is only a filler, because the formatter takes a QDateTime where the callers have a bare
// day.
QString dayText(const QDate& date) {
    return UtilDateTimeParser::formatDateOnlyForApi(QDateTime(date, QTime(0, 0)));
}

// "Failed to … (<status>)", for a refused status and for a reply without its object.
Refusal failedTo(const char* what) {
    // The lambda keeps the bare pointer, so the text must outlive the Refusal; the callers pass
    // string literals, which do. With "load balance" and status 500 the message is "Failed to load
    // balance (500)".
    return Refusal([what](const HttpResponse& response) {
        return QStringLiteral("Failed to %1 (%2)")
            .arg(QLatin1String(what))
            .arg(response.statusCode);
    });
}

// Gives a reply that passed the status test but holds no object the same wording as a refused one:
// a 200 reads "Failed to load deposit (200)". It reports by throwing RefusedReply, so call it only
// from a reading lambda given to remoteCall.
QJsonObject objectOf(const HttpResponse& response, const char* what) {
    std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
    if (!object) {
        throw RefusedReply{
            QStringLiteral("Failed to %1 (%2)").arg(QLatin1String(what)).arg(response.statusCode)};
    }
    return *object;
}

// The object rows of a list reply (others skipped) and its paging; without paging figures
// the page is the requested one and the last.
template <class Page, class Row>
Page readPage(const HttpResponse& response, int perPage, int page,
              Row (*read)(const QJsonObject&)) {
    const QJsonArray rows = ApiEnvelope::rows(response.data);
    Page result;
    for (const QJsonValue& row : rows) {
        if (row.isObject()) {
            // An object row that breaks a text rule throws from the reader, so it fails the whole
            // page instead of being skipped.
            result.items.append(read(row.toObject()));
        }
    }
    // The raw row count is passed, not the number of items kept: six rows with one that is no
    // object give five items and a count of six.
    result.meta = PageMeta::from(response.data, perPage, page, rows.size());
    return result;
}

} // namespace

// The lambdas hold a bare this, so the data source must stay alive until the awaited call ends;
// DepositRepositoryImpl keeps a reference for that.
QCoro::Task<Result<qint64>> DepositRemoteDatasource::getBalance() {
    QCoro::Task<Result<qint64>> call = remoteCall<qint64>(
        kDepositCall, QStringLiteral("getBalance"),
        [this] { return get(QStringLiteral("/deposit/balance")); }, statusOk,
        failedTo("load balance"),
        [](const HttpResponse& response) {
            // Only a missing object fails the call; an object without a readable balance gives 0.
            return DepositModels::wholeKs(
                objectOf(response, "load balance").value(QStringLiteral("balance")));
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<PaginatedDepositTransactions>>
DepositRemoteDatasource::getTransactions(int page, std::optional<DepositTransactionType> type,
                                         QString search, std::optional<QDate> startDate,
                                         std::optional<QDate> endDate) {
    // The page number and size go out here and again into readPage, whose fallback paging must
    // describe the page that was asked for.
    QVariantMap params{{QStringLiteral("page"), page},
                       {QStringLiteral("per_page"), transactionsPerPage},
                       {QStringLiteral("type"),
                        type ? deposit_wire::transactionType(*type) : QStringLiteral("all")}};
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty()) {
        params.insert(QStringLiteral("search"), trimmed);
    }
    // The two bounds are independent, and each is sent only when given.
    if (startDate) {
        params.insert(QStringLiteral("start_date"), dayText(*startDate));
    }
    if (endDate) {
        params.insert(QStringLiteral("end_date"), dayText(*endDate));
    }
    QCoro::Task<Result<PaginatedDepositTransactions>> call =
        remoteCall<PaginatedDepositTransactions>(
            kDepositCall, QStringLiteral("getTransactions"),
            [this, params] { return get(QStringLiteral("/deposit/transactions"), params); },
            statusOk, failedTo("load transactions"),
            [page](const HttpResponse& response) {
                // The page type has to be named because it appears only as the return type of
                // readPage; the row type is deduced from the function pointer. Such a page type
                // needs an items list and a meta member.
                auto result = readPage<PaginatedDepositTransactions>(
                    response, transactionsPerPage, page, &DepositModels::transactionToEntity);
                // Logged after the mapping, so the line appears only for a page that was read in
                // full, and it counts the rows kept.
                devLogAs<DepositRemoteDatasource>(QStringLiteral("transactions page %1: %2 rows")
                                                      .arg(page)
                                                      .arg(result.items.size()));
                return result;
            });
    co_return co_await std::move(call);
}

QCoro::Task<Result<PaginatedDepositRequests>>
DepositRemoteDatasource::getRequests(int page, DepositRequestStatus status) {
    // The status is always sent; unlike the ledger's type there is no "all".
    const QVariantMap params{{QStringLiteral("status"), deposit_wire::requestStatus(status)},
                             {QStringLiteral("page"), page},
                             {QStringLiteral("per_page"), requestsPerPage}};
    QCoro::Task<Result<PaginatedDepositRequests>> call = remoteCall<PaginatedDepositRequests>(
        kDepositCall, QStringLiteral("getRequests"),
        [this, params] { return get(QStringLiteral("/deposit/requests"), params); }, statusOk,
        failedTo("load deposits"),
        [page](const HttpResponse& response) {
            auto result = readPage<PaginatedDepositRequests>(response, requestsPerPage, page,
                                                             &DepositModels::requestToEntity);
            devLogAs<DepositRemoteDatasource>(
                QStringLiteral("requests page %1: %2 rows").arg(page).arg(result.items.size()));
            return result;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<DepositRequest>> DepositRemoteDatasource::getRequest(QString id) {
    // The path is built inside the call: an id the encoder refuses is this call's failure.
    QCoro::Task<Result<DepositRequest>> call = remoteCall<DepositRequest>(
        kDepositCall, QStringLiteral("getRequest(%1)").arg(id),
        [this, id] { return get(ApiConstants::depositRequest(id)); }, statusOk,
        failedTo("load deposit"),
        [](const HttpResponse& response) {
            return DepositModels::requestToEntity(objectOf(response, "load deposit"));
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<DepositRequest>>
DepositRemoteDatasource::createBankTransferDeposit(qint64 amount, QString bankId,
                                                   QString slipUploadId, QDate transferDate) {
    // The slip travels as an upload id, so the file has to be uploaded before this call. The
    // amount and the ids go out as the caller gave them.
    const QJsonObject body{{QStringLiteral("amount"), amount},
                           {QStringLiteral("bank_id"), bankId},
                           {QStringLiteral("transfer_date"), dayText(transferDate)},
                           {QStringLiteral("slip"), slipUploadId}};
    // The one call here that makes something new, so it accepts the created status beside the
    // plain OK.
    QCoro::Task<Result<DepositRequest>> call = remoteCall<DepositRequest>(
        kDepositCall, QStringLiteral("createDeposit"),
        [this, body] { return post(QStringLiteral("/deposit"), body); }, statusOkOrCreated,
        failedTo("create deposit"),
        [](const HttpResponse& response) {
            // The entity comes from the reply, not from the arguments, so its id, status and
            // amount are the server's. A reply that cannot be read fails the call after the server
            // has accepted it: a failure here does not prove that no deposit was made.
            DepositRequest created =
                DepositModels::requestToEntity(objectOf(response, "create deposit"));
            devLogAs<DepositRemoteDatasource>(QStringLiteral("deposit created id=%1 amount=%2")
                                                  .arg(created.id)
                                                  .arg(created.amount));
            return created;
        });
    co_return co_await std::move(call);
}

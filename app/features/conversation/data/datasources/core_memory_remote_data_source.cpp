/*
 * Sends the core memory and announcement requests and turns each reply into a Result. The public
 * calls follow one path: build the parameters, await the reply, check the status, parse the body;
 * whatever is thrown on the way becomes a Failure through caughtRemoteFailure. Paged lists are
 * read by parseListResponse, while create, update and send go through postMutation to
 * parseMutationResponse, which also serves the fetch of a single memory. List, sync and check
 * calls accept status 200 only; the others accept the whole 2xx range.
 */
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"

#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "features/conversation/data/datasources/remote_call_failure.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Both ends are included: 200, 201 and 204 pass, 199 and 304 do not.
bool isOk(int status) {
    return status >= 200 && status <= 299;
}

// An empty list adds no key at all, so the request carries no status filter. The key has brackets
// because it holds several values, unlike the single "status" that getAnnouncements sends.
void addStatuses(QVariantMap& parameters, const QStringList& statuses) {
    if (!statuses.isEmpty()) {
        parameters.insert(QStringLiteral("status[]"), statuses);
    }
}

} // namespace

CoreMemoryRemoteDataSourceImpl::CoreMemoryRemoteDataSourceImpl(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

// Has no failure result: a body that is not an object, or whose "data" is not an array, gives an
// empty list with paging data built from a count of zero.
CoreMemoryListResponse
CoreMemoryRemoteDataSourceImpl::parseListResponse(const QJsonValue& body, const QString& label,
                                                  int pageSize, int page,
                                                  const std::optional<QString>& fallbackType) {
    CoreMemoryListResponse response;
    // Counts the rows received, not the memories kept. With three rows of which one is a plain
    // string, count is 3 and the list holds 2.
    qint64 count = 0;
    // toObject gives an empty object for any other kind of value, so this lookup is harmless
    // before the shape is checked below.
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    if (body.isObject() && data.isArray()) {
        const QJsonArray rows = data.toArray();
        count = rows.size();
        for (const QJsonValue& row : rows) {
            if (!row.isObject()) {
                continue;
            }
            // A copy, since the fallback type is written into it and the reply itself is const.
            QJsonObject entry = row.toObject();
            const QJsonValue type = entry.value(QStringLiteral("type"));
            // Covers both a missing key and an explicit null. Any other value, even an empty
            // string, is kept as the server sent it.
            if (fallbackType && (type.isUndefined() || type.isNull())) {
                entry.insert(QStringLiteral("type"), *fallbackType);
            }
            response.memories.append(CoreMemoryModel::fromJson(entry));
        }
    }
    // Built after the loop from the full row count, with the requested size and page passed along
    // beside the body.
    response.meta = PageMeta::from(body, pageSize, page, count);
    devLog(QStringLiteral("CoreMemoryRemoteDataSource: read %1 %2 (page %3 of %4, total %5)")
               .arg(response.memories.size())
               .arg(label)
               .arg(response.meta.currentPage)
               .arg(response.meta.lastPage)
               .arg(response.meta.total));
    return response;
}

// The verb completes the message: with "update" and status 422 the result is "Failed to update
// core memory".
Result<CoreMemoryModel>
CoreMemoryRemoteDataSourceImpl::parseMutationResponse(const HttpResponse& response,
                                                      const QString& verb) {
    if (!isOk(response.statusCode)) {
        return Failure{QStringLiteral("Failed to ") + verb + QStringLiteral(" core memory")};
    }
    // A 2xx status is not enough here, because the caller expects a memory. An array or null body
    // therefore fails even though the server accepted the request.
    if (!response.data.isObject()) {
        return Failure{QStringLiteral("Failed to ") + verb +
                       QStringLiteral(" core memory: unexpected response")};
    }
    // fromJson reads an inner "data" object when there is one.
    return Success<CoreMemoryModel>{CoreMemoryModel::fromJson(response.data.toObject())};
}

QCoro::Task<Result<CoreMemoryListResponse>> CoreMemoryRemoteDataSourceImpl::getAnnouncements(
    std::optional<int> page, std::optional<int> perPage, std::optional<QString> status) {
    try {
        // One value serves both the request and the parsing, so the paging data is worked out with
        // the size that was asked for; without perPage that is 30.
        const int size = perPage.value_or(pageSize);
        QVariantMap parameters;
        if (status) {
            parameters.insert(QStringLiteral("status"), *status);
        }
        // An absent page is left out of the request, and parseListResponse is then told page 1.
        if (page) {
            parameters.insert(QStringLiteral("page"), *page);
        }
        parameters.insert(QStringLiteral("per_page"), size);
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/announcements"), parameters);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(announcementsFailed)};
        }
        // Entries here may come without a type, so "announcement" is filled in to keep them
        // distinguishable from other memories.
        co_return Success<CoreMemoryListResponse>{
            parseListResponse(response.data, QStringLiteral("announcements"), size,
                              page.value_or(1), QStringLiteral("announcement"))};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// perPage is unnamed because it is not used; it exists to match the interface.
QCoro::Task<Result<CoreMemoryListResponse>>
CoreMemoryRemoteDataSourceImpl::getCoreMemories(int page, std::optional<int> /*perPage*/,
                                                QStringList statuses, std::optional<QString> type) {
    try {
        QVariantMap parameters;
        addStatuses(parameters, statuses);
        if (type) {
            parameters.insert(QStringLiteral("type"), *type);
        }
        parameters.insert(QStringLiteral("page"), page);
        // The same constant goes to parseListResponse below; changing only one of them would make
        // the paging data disagree with the request.
        parameters.insert(QStringLiteral("per_page"), pageSize);
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/core-company-memories"), parameters);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(memoriesFailed)};
        }
        // No fallback type is given, so a memory that arrives without one is parsed as it is.
        co_return Success<CoreMemoryListResponse>{parseListResponse(
            response.data, QStringLiteral("core memories"), pageSize, page, std::nullopt)};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<CoreMemoryModel>> CoreMemoryRemoteDataSourceImpl::getCoreMemoryById(QString id) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::coreMemoryDetail(id));
        const HttpResponse response = co_await request;
        // Shares the parser of the changing calls, so any 2xx with an object body succeeds and the
        // error text reads "Failed to fetch core memory".
        co_return parseMutationResponse(response, QStringLiteral("fetch"));
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Has no try block of its own: an exception from the request reaches the caller at its co_await,
// so each caller must await it inside a try that produces the Failure.
QCoro::Task<Result<CoreMemoryModel>>
CoreMemoryRemoteDataSourceImpl::postMutation(QString path, QJsonObject body, QString verb) {
    QCoro::Task<HttpResponse> request = post(path, body);
    const HttpResponse response = co_await request;
    co_return parseMutationResponse(response, verb);
}

QCoro::Task<Result<CoreMemoryModel>>
CoreMemoryRemoteDataSourceImpl::createCoreMemory(CreateCoreMemoryRequest request) {
    try {
        // toJson runs inside the try as well, so an error while building the body also ends as a
        // Failure.
        QCoro::Task<Result<CoreMemoryModel>> posting = postMutation(
            QStringLiteral("/core-company-memories"), request.toJson(), QStringLiteral("create"));
        Result<CoreMemoryModel> result = co_await posting;
        co_return result;
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<CoreMemoryModel>>
CoreMemoryRemoteDataSourceImpl::updateCoreMemory(QString id, CreateCoreMemoryRequest request) {
    try {
        // Updating is a POST to the same path that getCoreMemoryById reads and deleteCoreMemory
        // deletes; only the HTTP method tells them apart.
        QCoro::Task<Result<CoreMemoryModel>> posting = postMutation(
            ApiConstants::coreMemoryDetail(id), request.toJson(), QStringLiteral("update"));
        Result<CoreMemoryModel> result = co_await posting;
        co_return result;
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<CoreMemoryModel>>
CoreMemoryRemoteDataSourceImpl::sendCoreMemory(QString id, CreateCoreMemoryRequest request) {
    try {
        // Sends the full request along with the id, just as an update does, but to the separate
        // send path.
        QCoro::Task<Result<CoreMemoryModel>> posting = postMutation(
            ApiConstants::coreMemorySend(id), request.toJson(), QStringLiteral("send"));
        Result<CoreMemoryModel> result = co_await posting;
        co_return result;
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<QString>> CoreMemoryRemoteDataSourceImpl::deleteCoreMemory(QString id) {
    try {
        QCoro::Task<HttpResponse> request = deleteRequest(ApiConstants::coreMemoryDetail(id));
        const HttpResponse response = co_await request;
        if (!isOk(response.statusCode)) {
            co_return Failure{QString::fromLatin1(deleteFailed)};
        }
        // A body that is not an object behaves like one without a message, so a delete with an
        // empty reply still succeeds.
        const QJsonValue message = response.data.toObject().value(QStringLiteral("message"));
        if (message.isString() && !message.toString().isEmpty()) {
            co_return Success<QString>{message.toString()};
        }
        // Reached when the message is missing, not a string or empty; the caller then gets the
        // fixed key instead of server text.
        co_return Success<QString>{QString::fromLatin1(deletedKey)};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<void>> CoreMemoryRemoteDataSourceImpl::markCoreMemorySeen(QString id) {
    try {
        // Posts without a body and looks only at the status, so the content of the reply does not
        // matter.
        QCoro::Task<HttpResponse> request = post(ApiConstants::markCoreMemorySeen(id));
        const HttpResponse response = co_await request;
        if (!isOk(response.statusCode)) {
            co_return Failure{QString::fromLatin1(seenFailed)};
        }
        co_return Success<void>{};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<QList<CoreMemoryModel>>>
CoreMemoryRemoteDataSourceImpl::getPendingForcedMemories() {
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/my-company-memories/pending-forced"));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(pendingForcedFailed)};
        }
        // Stays empty when "data" is missing or not an array, and entries that are not objects are
        // skipped. Success with an empty list can thus mean either nothing pending or nothing
        // readable.
        QList<CoreMemoryModel> memories;
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        if (data.isArray()) {
            for (const QJsonValue& entry : data.toArray()) {
                if (entry.isObject()) {
                    memories.append(CoreMemoryModel::fromJson(entry.toObject()));
                }
            }
        }
        co_return Success<QList<CoreMemoryModel>>{std::move(memories)};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<CoreMemorySyncResult>>
CoreMemoryRemoteDataSourceImpl::syncCoreMemories(std::optional<QString> since, QStringList statuses,
                                                 std::optional<QString> type) {
    try {
        QVariantMap parameters;
        // The cursor is passed on exactly as received, with no parsing or reformatting. Without it
        // the parameter is omitted.
        if (since) {
            parameters.insert(QStringLiteral("since"), *since);
        }
        addStatuses(parameters, statuses);
        if (type) {
            parameters.insert(QStringLiteral("type"), *type);
        }
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/core-company-memories/sync"), parameters);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(syncFailed)};
        }
        // A body that is not an object is parsed as an empty one, so the outcome then depends on
        // what the model makes of missing fields.
        co_return Success<CoreMemorySyncResult>{
            CoreMemorySyncResponseModel::fromJson(response.data.toObject()).toEntity()};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<CoreMemoryCheckResult>>
CoreMemoryRemoteDataSourceImpl::checkCoreMemories(std::optional<QDateTime> since) {
    try {
        QVariantMap parameters;
        if (since) {
            // Here since is a point in time rather than cursor text, so it is converted to the UTC
            // form for the API before sending.
            parameters.insert(QStringLiteral("since"), UtilDateTimeParser::formatForApiUtc(*since));
        }
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/core-company-memories/check"), parameters);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(checkFailed)};
        }
        // The response model stays inside this layer; callers receive the entity made from it.
        co_return Success<CoreMemoryCheckResult>{
            CoreMemoryCheckResponseModel::fromJson(response.data.toObject()).toEntity()};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

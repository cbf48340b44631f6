/*
 * Turns each storage operation into one HTTP request and one parsed Result. Each method builds a
 * send closure and a read closure, hands both to remoteCall together with a status test and a
 * refusal text, then awaits the task. The read closures leave the field work to the model readers,
 * while skipping rows, fallback ranks and optional counts are settled here. The methods share no
 * state of their own between calls, so they need no fixed order.
 */
#include "features/storage/data/datasources/storage_management_remote_datasource.h"

#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/api_envelope.h"
#include "features/storage/data/models/storage_management_models.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A call is named by its operation; a refusal is not logged, its text names the status.
constexpr RemoteCallLog kStorageCall{.log = devLoggerOf<StorageManagementRemoteDatasource>(),
                                     .refused = nullptr,
                                     .caught = "{call} failed: {message} ({error})"};

// "Failed to load <what> (<status>)".
Refusal loadRefusal(const char* what) {
    // `what` is captured as a bare pointer, so the text must outlive the returned Refusal; the
    // callers pass string literals, which do. With "usage report" and status 404 the message reads
    // "Failed to load usage report (404)".
    return [what](const HttpResponse& response) {
        return QStringLiteral("Failed to load %1 (%2)")
            .arg(QLatin1String(what))
            .arg(response.statusCode);
    };
}

// A reply that yields no object becomes an empty one, so the readers see missing fields and give
// zeros, empty texts or an empty list instead of a failure.
QJsonObject storageReplyObject(const HttpResponse& response) {
    return ApiEnvelope::object(response.data).value_or(QJsonObject());
}

} // namespace

QVariantMap StorageManagementRemoteDatasource::membersQuery(StorageMemberType type, int page,
                                                            const QString& search) {
    // The page goes out as given, without a range check. The member type is sent as its wire name,
    // not as the enum's number.
    QVariantMap query{{QStringLiteral("page"), page},
                      {QStringLiteral("per_page"), membersPerPage},
                      {QStringLiteral("member_type"), storageMemberTypeName(type)}};
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty()) {
        query.insert(QStringLiteral("search"), trimmed);
    }
    return query;
}

QCoro::Task<Result<StorageOverview>> StorageManagementRemoteDatasource::fetchOverview() {
    // The closure holds a raw `this`, so the data source has to stay alive until the awaited call
    // has ended.
    RemoteSend send = [this] { return get(QStringLiteral("/storage/overview")); };
    RemoteRead<StorageOverview> read = [](const HttpResponse& response) {
        return StorageOverviewModel::toEntity(storageReplyObject(response));
    };
    QCoro::Task<Result<StorageOverview>> call =
        remoteCall<StorageOverview>(kStorageCall, QStringLiteral("fetchOverview"), std::move(send),
                                    statusOk, loadRefusal("storage overview"), std::move(read));
    Result<StorageOverview> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<StorageUsagePoint>>>
StorageManagementRemoteDatasource::fetchUsageReport(StorageRange range) {
    RemoteSend send = [this, range] {
        return get(QStringLiteral("/storage/usage-report"),
                   QVariantMap{{QStringLiteral("granularity"), storageRangeName(range)}});
    };
    RemoteRead<QList<StorageUsagePoint>> read = [](const HttpResponse& response) {
        QList<StorageUsagePoint> points;
        for (const QJsonValue& row : ApiEnvelope::rows(response.data)) {
            // One odd element does not fail the report: it is left out, so the list can be shorter
            // than the reply's rows while the others keep their order.
            if (!row.isObject()) {
                continue;
            }
            // A row needs only a label to count; without a breakdown it still gives a point, with
            // five zero entries.
            if (std::optional<StorageUsagePoint> point =
                    StorageUsageReportModel::toEntity(row.toObject())) {
                points.append(std::move(*point));
            }
        }
        return points;
    };
    QCoro::Task<Result<QList<StorageUsagePoint>>> call = remoteCall<QList<StorageUsagePoint>>(
        kStorageCall, QStringLiteral("fetchUsageReport"), std::move(send), statusOk,
        loadRefusal("usage report"), std::move(read));
    Result<QList<StorageUsagePoint>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<PaginatedMemberStorage>>
StorageManagementRemoteDatasource::fetchMembers(StorageMemberType type, int page, QString search) {
    // The arguments are copied into the closure because it builds the request when remoteCall runs
    // it, not at this line.
    RemoteSend send = [this, type, page, search] {
        return get(QStringLiteral("/storage/members"), membersQuery(type, page, search));
    };
    RemoteRead<PaginatedMemberStorage> read = [page](const HttpResponse& response) {
        const QJsonArray rows = ApiEnvelope::rows(response.data);
        const QJsonObject top = response.data.toObject();
        // The quota is the company total that stands beside the rows at the top level of the
        // reply, and it is stamped on each member of the page. A reply that is not an object has
        // no such field and gives 0, which makes each used fraction 0.
        const qint64 quota = response.data.isObject()
                                 ? readBytes(top.value(QLatin1String("total_storage_bytes")))
                                 : 0;
        PaginatedMemberStorage result;
        result.meta = PageMeta::from(response.data, membersPerPage, page, rows.size());
        // Ranks run on across pages: page 3 with 30 per page starts at (3 - 1) * 30 + 1 = 61. Page
        // and size come from the parsed meta rather than from the request, so the meta has to be
        // filled before this line.
        const qint64 firstRank = (result.meta.currentPage - 1) * result.meta.perPage + 1;
        qint64 index = 0;
        for (const QJsonValue& row : rows) {
            if (row.isObject()) {
                // The computed rank counts only when the row brings none of its own. A text field
                // of the wrong type makes rowToEntity throw, which fails the whole page; only
                // elements that are not objects are passed over.
                result.members.append(
                    MemberStorageModel::rowToEntity(row.toObject(), firstRank + index, quota));
                // The index moves only for rows that are kept, so a skipped element leaves no gap:
                // on page 1 the elements object, text, object get the fallback ranks 1 and 2.
                ++index;
            }
        }
        // Keeps "not sent" apart from zero: a missing or null count stays empty, while one that is
        // present but unreadable becomes 0 through readBytes. It captures by reference, which
        // holds because it is called only inside this closure.
        const auto count = [&](const char* key) -> std::optional<qint64> {
            const QJsonValue value = top.value(QLatin1String(key));
            if (!response.data.isObject() || value.isUndefined() || value.isNull()) {
                return std::nullopt;
            }
            return readBytes(value);
        };
        result.internalCount = count("internal_count");
        result.externalCount = count("external_count");
        return result;
    };
    QCoro::Task<Result<PaginatedMemberStorage>> call = remoteCall<PaginatedMemberStorage>(
        kStorageCall, QStringLiteral("fetchMembers"), std::move(send), statusOk,
        [](const HttpResponse& response) {
            return QStringLiteral("Failed to load storage members (%1)").arg(response.statusCode);
        },
        std::move(read));
    Result<PaginatedMemberStorage> result = co_await call;
    co_return result;
}

QCoro::Task<Result<MemberStorageDetail>>
StorageManagementRemoteDatasource::fetchMemberDetail(QString memberId, qint64 quotaBytes) {
    RemoteSend send = [this, memberId] { return get(ApiConstants::storageMemberDetail(memberId)); };
    // The quota is the caller's figure and is not sent to the server; it only fills the entity's
    // quotaBytes, on which the used fraction rests.
    RemoteRead<MemberStorageDetail> read = [quotaBytes](const HttpResponse& response) {
        return MemberStorageModel::detailToEntity(storageReplyObject(response), quotaBytes);
    };
    QCoro::Task<Result<MemberStorageDetail>> call = remoteCall<MemberStorageDetail>(
        kStorageCall, QStringLiteral("fetchMemberDetail"), std::move(send), statusOk,
        loadRefusal("member storage"), std::move(read));
    Result<MemberStorageDetail> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<ModuleStorageUsage>>>
StorageManagementRemoteDatasource::fetchMemberSections(QString memberId) {
    // Same path as in fetchMemberDetail, with only the reader differing, so a caller that wants
    // both the detail and the sections makes two requests.
    RemoteSend send = [this, memberId] { return get(ApiConstants::storageMemberDetail(memberId)); };
    RemoteRead<QList<ModuleStorageUsage>> read = [](const HttpResponse& response) {
        return MemberStorageModel::sectionsToEntities(storageReplyObject(response));
    };
    QCoro::Task<Result<QList<ModuleStorageUsage>>> call = remoteCall<QList<ModuleStorageUsage>>(
        kStorageCall, QStringLiteral("fetchMemberSections"), std::move(send), statusOk,
        loadRefusal("member storage"), std::move(read));
    Result<QList<ModuleStorageUsage>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>>
StorageManagementRemoteDatasource::clearMemberSection(StorageClearRequest request) {
    // The types travel as wire keys: clearing images and audio of the chat module gives "section":
    // "chat" and "data_types": ["image", "audio"]. The member is not in the body, as it is part of
    // the path.
    QJsonArray types;
    for (const StorageFileType type : request.dataTypes) {
        types.append(storageFileTypeKey(type));
    }
    const QJsonObject body{{QStringLiteral("section"), storageModuleKey(request.module)},
                           {QStringLiteral("data_types"), types}};
    RemoteSend send = [this, memberId = request.memberId, body] {
        return post(ApiConstants::storageMemberClear(memberId), body);
    };
    // The reply's body is not read; a successful status is enough, and this closure only logs. The
    // last figure logged is the number of types, not their names.
    RemoteRead<void> read = [request](const HttpResponse&) {
        kStorageCall.log(QStringLiteral("cleared member=%1 section=%2 types=%3")
                             .arg(request.memberId, storageModuleKey(request.module))
                             .arg(request.dataTypes.size()));
    };
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kStorageCall, QStringLiteral("clearMemberSection"), std::move(send), statusSuccessful,
        [](const HttpResponse& response) {
            return QStringLiteral("Failed to clear storage (%1)").arg(response.statusCode);
        },
        std::move(read));
    Result<void> result = co_await call;
    co_return result;
}

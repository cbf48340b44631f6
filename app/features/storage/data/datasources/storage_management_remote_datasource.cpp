#include "features/storage/data/datasources/storage_management_remote_datasource.h"

#include "base_repositories/api/http_response.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "features/storage/data/models/storage_management_models.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

void storageSourceLog(const QString& line) {
    devLog(line, QString::fromLatin1(StorageManagementRemoteDatasource::logName));
}

// The failure of whatever was thrown by `operation`, logged with the error.
Failure storageCaughtFailure(const char* operation) {
    const std::exception_ptr error = std::current_exception();
    const QString message = ExceptionHandler::handleException(error);
    storageSourceLog(QString::fromLatin1(operation) + QStringLiteral(" failed: ") + message +
                     QStringLiteral(" (") + exceptionText(error) + QLatin1Char(')'));
    return Failure{message, error};
}

Failure storageStatusFailure(const char* what, int status) {
    return Failure{QStringLiteral("Failed to load %1 (%2)").arg(QLatin1String(what)).arg(status)};
}

QJsonObject storageReplyObject(const HttpResponse& response) {
    return ApiEnvelope::object(response.data).value_or(QJsonObject());
}

} // namespace

QVariantMap StorageManagementRemoteDatasource::membersQuery(StorageMemberType type, int page,
                                                            const QString& search) {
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
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/storage/overview"));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return storageStatusFailure("storage overview", response.statusCode);
        }
        co_return Success<StorageOverview>{
            StorageOverviewModel::toEntity(storageReplyObject(response))};
    } catch (...) {
        co_return storageCaughtFailure("fetchOverview");
    }
}

QCoro::Task<Result<QList<StorageUsagePoint>>>
StorageManagementRemoteDatasource::fetchUsageReport(StorageRange range) {
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/storage/usage-report"),
                QVariantMap{{QStringLiteral("granularity"), storageRangeName(range)}});
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return storageStatusFailure("usage report", response.statusCode);
        }
        QList<StorageUsagePoint> points;
        for (const QJsonValue& row : ApiEnvelope::rows(response.data)) {
            if (!row.isObject()) {
                continue;
            }
            if (std::optional<StorageUsagePoint> point =
                    StorageUsageReportModel::toEntity(row.toObject())) {
                points.append(std::move(*point));
            }
        }
        co_return Success<QList<StorageUsagePoint>>{std::move(points)};
    } catch (...) {
        co_return storageCaughtFailure("fetchUsageReport");
    }
}

QCoro::Task<Result<PaginatedMemberStorage>>
StorageManagementRemoteDatasource::fetchMembers(StorageMemberType type, int page, QString search) {
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/storage/members"), membersQuery(type, page, search));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{
                QStringLiteral("Failed to load storage members (%1)").arg(response.statusCode)};
        }
        const QJsonArray rows = ApiEnvelope::rows(response.data);
        const QJsonObject top = response.data.toObject();
        const qint64 quota = response.data.isObject()
                                 ? readBytes(top.value(QLatin1String("total_storage_bytes")))
                                 : 0;
        PaginatedMemberStorage result;
        result.meta = PageMeta::from(response.data, membersPerPage, page, rows.size());
        const qint64 firstRank = (result.meta.currentPage - 1) * result.meta.perPage + 1;
        qint64 index = 0;
        for (const QJsonValue& row : rows) {
            if (row.isObject()) {
                result.members.append(
                    MemberStorageModel::rowToEntity(row.toObject(), firstRank + index, quota));
                ++index;
            }
        }
        const auto count = [&](const char* key) -> std::optional<qint64> {
            const QJsonValue value = top.value(QLatin1String(key));
            if (!response.data.isObject() || value.isUndefined() || value.isNull()) {
                return std::nullopt;
            }
            return readBytes(value);
        };
        result.internalCount = count("internal_count");
        result.externalCount = count("external_count");
        co_return Success<PaginatedMemberStorage>{std::move(result)};
    } catch (...) {
        co_return storageCaughtFailure("fetchMembers");
    }
}

QCoro::Task<Result<MemberStorageDetail>>
StorageManagementRemoteDatasource::fetchMemberDetail(QString memberId, qint64 quotaBytes) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::storageMemberDetail(memberId));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return storageStatusFailure("member storage", response.statusCode);
        }
        co_return Success<MemberStorageDetail>{
            MemberStorageModel::detailToEntity(storageReplyObject(response), quotaBytes)};
    } catch (...) {
        co_return storageCaughtFailure("fetchMemberDetail");
    }
}

QCoro::Task<Result<QList<ModuleStorageUsage>>>
StorageManagementRemoteDatasource::fetchMemberSections(QString memberId) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::storageMemberDetail(memberId));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return storageStatusFailure("member storage", response.statusCode);
        }
        co_return Success<QList<ModuleStorageUsage>>{
            MemberStorageModel::sectionsToEntities(storageReplyObject(response))};
    } catch (...) {
        co_return storageCaughtFailure("fetchMemberSections");
    }
}

QCoro::Task<Result<void>>
StorageManagementRemoteDatasource::clearMemberSection(StorageClearRequest request) {
    try {
        QJsonArray types;
        for (const StorageFileType type : request.dataTypes) {
            types.append(storageFileTypeKey(type));
        }
        const QJsonObject body{{QStringLiteral("section"), storageModuleKey(request.module)},
                               {QStringLiteral("data_types"), types}};
        QCoro::Task<HttpResponse> posting =
            post(ApiConstants::storageMemberClear(request.memberId), body);
        const HttpResponse response = co_await posting;
        if (response.statusCode < 200 || response.statusCode > 299) {
            co_return Failure{
                QStringLiteral("Failed to clear storage (%1)").arg(response.statusCode)};
        }
        storageSourceLog(QStringLiteral("cleared member=%1 section=%2 types=%3")
                             .arg(request.memberId, storageModuleKey(request.module))
                             .arg(request.dataTypes.size()));
        co_return Success<void>{};
    } catch (...) {
        co_return storageCaughtFailure("clearMemberSection");
    }
}
